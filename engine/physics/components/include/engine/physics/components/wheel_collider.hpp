#pragma once
// WheelCollider: one wheel of a car. A car is a scene object with a Rigidbody and a BoxCollider (the chassis)
// whose descendants hold exactly four active WheelColliders; the simulation then drives the body on ray-cast
// wheels with spring suspension instead of as a plain box.
//
// - Each wheel's object position, taken when the car is assembled, is where its suspension is attached; the
//   wheel hangs suspensionDistance plus radius below it. Wheels in front of the chassis centre (+Z) steer as the
//   front pair, those to its left (-X) are the left ones.
// - With other than four wheels the body stays a plain box (reported once with a warning).
// - motorTorque, brakeTorque and steerAngle are read before every physics step. A braked wheel ignores its motor.
// - The wheel's own transform is left alone: copy getWorldPose to the visible wheel.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class WheelCollider : public Component {
 public:
  float radius = 0.4f;  // [m]
  // Spring length at rest. [m]
  float suspensionDistance = 0.5f;
  // Newton-metres at the axle; positive drives forward (+Z of the car).
  float motorTorque = 0.0f;
  float brakeTorque = 0.0f;
  // Degrees about the car's up axis; positive turns towards +X.
  float steerAngle = 0.0f;

  // World pose of the wheel's centre, with suspension travel, steering and spin. Until the car is assembled
  // (or for a wheel of no car): this object's own pose, and false is returned.
  bool getWorldPose(Vec3& position, Quat& rotation) const;
  bool isGrounded() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
