#pragma once
// CameraFollow: keeps the camera at a fixed offset from its target (the creature's body).
//
// The offset is measured once before the first frame (camera position minus target position, times the creature's
// growth: CreatureGrowth) and applied after
// every frame's updates, so the camera sees wherever the body ended the frame, moved by whichever component.
// The camera's rotation is never touched and there is no smoothing. A missing target leaves the camera alone.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"

class CameraFollow : public engine::Component {
 public:
  // ---- Authored ----
  engine::Ref<engine::Transform> target;

  // ---- State ----
  // Camera position minus target position, world units.
  engine::Vec3 offset{0.0f};

  void onStart() override;
  void onAfterUpdate() override;
};
