#pragma once
// BuildingFade: makes see-through the buildings that stand between the camera and the creature,
// so the creature is never hidden behind one (a leg reaching behind a roof included).
//
// Before the first frame it collects the town's buildings: root objects named `occluderName` with a box
// MeshRenderer, and their child renderers (roof, windows); their boxes are taken from the renderer's shape and the
// object's position (the town's buildings are axis-aligned and never move). After every frame's updates it tests
// the lines from `viewer` (the town camera) to points of the creature (its body and a ring at the reach of its feet)
// against each box; a building hit by any line keeps its own lit material and opens a round window onto the creature:
// inside a cone from the camera, `windowRadius` wide at the creature, only `fadedAlpha` of its pixels are drawn (the
// Lit shader's "_SeeThrough" and "_SeeThroughAround"), with a lit ring round the window. The rest of the building is
// drawn whole, so it keeps its colour, shading and outline, and a close camera does not turn it into a large
// see-through block. It gets its own material back as soon as no line hits it. Only buildings in front of the
// creature change.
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
  float footReach = 1.8f;     // radius of the ring of points tested around the body [m]
  float windowRadius = 2.6f;  // half the width of the window at the creature [m]: the body and its legs, at its
                              // first size; it widens as the creature grows (CreatureGrowth)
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
  void aimWindow(Occluder& occluder, const engine::Vec3& centre);

  std::vector<Occluder> occluders_;
  float growth_ = 1.0f;  // how much bigger than authored the creature looks in this level
};
