#pragma once
// TransformFollower: follows a target (a camera behind a car, say). Refresh, every frame:
//   without a target: the warning "Missing target ref !" (naming the follower), every frame, and nothing moves;
//   position = the target's local point offsetPosition in world space (Self), or target position + offsetPosition
//   (World);
//   with lookAt: face targetLookAt's position + offsetRotation (without a look-at target: no turn, and a warning
//   the first time only, like the other prototypes' missing references);
//   without: copy the target's world rotation.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"

enum class FollowerSpace { World = 0, Self = 1 };

class TransformFollower : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Transform> targetLookAt;
  engine::Vec3 offsetPosition{0.0f};
  // Added to the looked-at point.
  engine::Vec3 offsetRotation{0.0f};
  FollowerSpace offsetPositionSpace = FollowerSpace::Self;
  bool lookAt = true;

  void Refresh();
  void onUpdate() override { Refresh(); }

 private:
  bool reportedMissingLookAt_ = false;
};
