/*
 * Turns local points into a world-space curve and keeps it until the points, pose, closed flag or
 * resolution change.
 */
#include "engine/tween/spline_path.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

// The returned reference points into this component, and a later rebuild replaces the curve behind
// it.
const CatmullRomPath& SplinePath::path() {
  const Mat4 pose = transform().localToWorldMatrix();
  if (path_ && builtPoints_ == points && builtPose_ == pose && builtClosed_ == closed &&
      builtResolution_ == resolution) {
    return *path_;
  }
  std::vector<Vec3> world;
  world.reserve(points.size());
  for (const Vec3& p : points) world.push_back(Vec3(pose * Vec4(p, 1.0f)));
  if (world.empty()) {
    if (!reportedEmpty_) log::error("SplinePath on " + sceneObject().describe() + " has no points");
    reportedEmpty_ = true;
    world.push_back(transform().position());
  }
  // A lone point is never closed, which would only add a zero-length section back to itself.
  path_.emplace(std::move(world), closed && points.size() > 1, resolution);
  builtPoints_ = points;
  builtPose_ = pose;
  builtClosed_ = closed;
  builtResolution_ = resolution;
  return *path_;
}

}  // namespace engine
