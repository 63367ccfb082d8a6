#pragma once
// SplinePath: a Catmull-Rom path authored on a scene object, for components that ask where a road runs (closest
// point, distance along it, position and rotation at a distance). The points are in the object's own space, so
// moving, turning or scaling the object moves the path; path() is in world space.
//
// path() rebuilds the curve when the points, the closed flag, the resolution or the object's pose changed since
// the last call, so edits apply at the next query. With no points it reports an error once and answers with a
// one-point path at the object's position.
#include <optional>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/tween/catmull_rom_path.hpp"

namespace engine {

class SplinePath : public Component {
 public:
  // Way points in the object's space. [m]
  std::vector<Vec3> points;
  // The path comes back to its first point (a loop road).
  bool closed = true;
  // Length samples per way point (see CatmullRomPath).
  int resolution = CatmullRomPath::kDefaultResolution;

  const CatmullRomPath& path();
  bool empty() const { return points.empty(); }

 private:
  std::optional<CatmullRomPath> path_;
  std::vector<Vec3> builtPoints_;
  Mat4 builtPose_{1.0f};
  bool builtClosed_ = true;
  int builtResolution_ = 0;
  bool reportedEmpty_ = false;
};

}  // namespace engine
