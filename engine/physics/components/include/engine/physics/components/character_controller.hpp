#pragma once
// CharacterController: an upright capsule moved only by move(), sliding along what it meets, climbing ledges up
// to stepOffset and slopes up to slopeLimit. Rigid bodies collide with it but never push it. Gravity is the
// caller's: add it to the displacement. Ray casts hit the capsule on the layer its object had when enabled.
//
// The transform follows every move. Moving the transform from code teleports the capsule before the next move.
// The capsule is made from the fields when the component is enabled; re-enable it to apply new sizes.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class CharacterController : public Component {
 public:
  // Offset of the capsule's centre from the object's position. [m]
  Vec3 center{0.0f, 0.0f, 0.0f};
  float radius = 0.5f;  // [m]
  // End to end, caps included; at least 2 * radius. [m]
  float height = 2.0f;
  // Steeper ground is a wall to walk against. [degrees from horizontal]
  float slopeLimit = 45.0f;
  // Ledges up to this high are climbed while walking; below height. [m]
  float stepOffset = 0.3f;
  // Gap kept between the capsule and what it touches. [m, > 0]
  float skinWidth = 0.01f;

  // Moves by up to displacement (world axes, metres) and returns the displacement actually made; zero when the
  // controller is not active or no PhysicsService exists (reported with an error).
  Vec3 move(const Vec3& displacement);
  // Whether walkable ground was under the capsule after the last move or teleport.
  bool isGrounded() const;
  // The displacement of the last move divided by the frame time it ran in (zero with no frame time). [m/s]
  Vec3 velocity() const { return velocity_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsService;
  Vec3 velocity_{0.0f, 0.0f, 0.0f};
};

}  // namespace engine
