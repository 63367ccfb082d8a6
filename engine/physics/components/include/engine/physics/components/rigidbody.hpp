#pragma once
// Rigidbody: puts its scene object under the physics simulation. The shape is the object's collider (see
// colliders.hpp); a Rigidbody without one collides as a small sphere (radius kShapelessRadius).
//
// Who owns the pose:
// - dynamic (isKinematic false): the simulation. After every physics step the body's pose is written to the
//   transform. Moving the transform from code teleports the body at the next step (no velocity results).
// - kinematic: the transform. Before every step its pose becomes the body's target, so a tween or script that
//   moves the object pushes dynamic bodies out of its way.
// - Switching between the two keeps the pose the object has at that moment, including a move made earlier in
//   the same frame while kinematic, and leaves the body at rest.
//
// The authored fields are read when the body is made; edits to them (isKinematic and useGravity included) are
// taken in before the next physics step. The set... and add... calls act at once. Without a PhysicsService on
// the object's world the calls log an error and the getters read zero.
#include "engine/math/types.hpp"
#include "engine/physics/bullet/force_mode.hpp"
#include "engine/scene/component.hpp"

namespace engine {

using ForceMode = physics::ForceMode;

class Rigidbody : public Component {
 public:
  static constexpr float kShapelessRadius = 0.05f;

  // Kilograms, > 0 (smaller values are raised to 0.001).
  float mass = 1.0f;
  // Fraction of linear and angular velocity lost per second, 0..1.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;

  void setKinematic(bool kinematic);
  void setUseGravity(bool enabled);

  // World axes, metres per second. Setting it on a kinematic body does nothing.
  Vec3 velocity() const;
  void setVelocity(const Vec3& value);
  // Degrees per second about each world axis.
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& degreesPerSecond);

  // Forces move only dynamic bodies. Force and Acceleration act over the next step only; Impulse and
  // VelocityChange at once.
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // As addForce, in the object's own axes.
  void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  // The body's pose as the simulation holds it (the shape's centre less the collider offset), and whether it
  // rests out of the simulation until something wakes it.
  Vec3 position() const;
  bool isSleeping() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
