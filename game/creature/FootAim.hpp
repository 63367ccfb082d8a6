#pragma once
// FootAim: turns a leg's foot target so that its right axis points from the foot towards the leg's root, swayed by
// the leg's wiggle. The leg lays its chain out from the foot along the foot target's right axis; with the foot
// turned this way the chain runs from the planted foot up to the body, and the wiggle makes it sway.
//
// Scene set-up: on the foot target. `root` is the leg's root end (the leg's groundPos); `wiggle` is the transform
// the leg wiggles (a child of the foot target: its local rotation is read, never written). Runs after every frame's
// updates, so the leg reads the new direction on the next frame.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"

class FootAim : public engine::Component {
 public:
  engine::Ref<engine::Transform> root;
  engine::Ref<engine::Transform> wiggle;

  void onAfterUpdate() override;
};
