#pragma once
// BuildingFade: makes see-through the buildings that stand between the camera and the creature,
// so the creature is never hidden behind one (a leg reaching behind a roof included).
//
// Before the first frame it collects the town's buildings: root objects named `occluderName` with a box
// MeshRenderer, and their child renderers (roof, windows); their boxes are taken from the renderer's shape and the
// object's position (the town's buildings are axis-aligned and never move). After every frame's updates it tests
// the lines from `viewer` (the town camera) to points of the creature (its body and a ring at the reach of its feet)
// against each box; a building hit by any line keeps its own lit material with only `fadedAlpha` of its pixels drawn
// (the "_SeeThrough" property of the Lit shader, an ordered pattern), so it keeps its colour, shading and edges while
// the creature shows through; it gets its own material back as soon as no line hits it. Only buildings in front of
// the creature change.
#include <string>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

class BuildingFade : public engine::Component {
 public:
  // ---- Authored ----
  engine::Ref<engine::Transform> viewer;  // the town camera
  engine::Ref<engine::Transform> target;  // the creature's body
  float fadedAlpha = 0.3f;
  float footReach = 1.8f;  // radius of the ring of points tested around the body [m]
  std::string occluderName = "Building";

  // Buildings drawn see-through now.
  int fadedCount() const;

  void onStart() override;
  void onAfterUpdate() override;

 private:
  struct Occluder {
    engine::Vec3 min{0.0f};
    engine::Vec3 max{0.0f};
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    std::vector<engine::render::Material> own;  // the materials to give back
    bool faded = false;
  };

  void setFaded(Occluder& occluder, bool faded);

  std::vector<Occluder> occluders_;
};
