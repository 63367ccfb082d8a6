#pragma once
// CarController: a four-wheeled car on the runtime's wheel colliders, driven by the "Horizontal" and "Vertical"
// axes and braked while the space key is held. Every physics step, in order: read the input; both front wheels get
// motor torque verticalInput x motorForce and all four the brake torque (breakForce while braking, else 0); both
// front wheels steer by maxSteerAngle x horizontalInput; each wheel model takes its collider's world pose.
// A missing wheel collider is reported once and the car is left alone; a missing wheel model is skipped.
#include "engine/physics/components/wheel_collider.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"

class CarController : public engine::Component {
 public:
  static constexpr const char* HORIZONTAL = "Horizontal";
  static constexpr const char* VERTICAL = "Vertical";

  // The input read last, and what it made.
  float horizontalInput = 0.0f;
  float verticalInput = 0.0f;
  float currentSteerAngle = 0.0f;  // [degrees]
  float currentbreakForce = 0.0f;  // [N m]
  bool isBreaking = false;

  float motorForce = 0.0f;      // [N m] per front wheel at full input
  float breakForce = 0.0f;      // [N m] per wheel
  float maxSteerAngle = 30.0f;  // [degrees]

  engine::Ref<engine::WheelCollider> frontLeftWheelCollider;
  engine::Ref<engine::WheelCollider> frontRightWheelCollider;
  engine::Ref<engine::WheelCollider> rearLeftWheelCollider;
  engine::Ref<engine::WheelCollider> rearRightWheelCollider;
  engine::Ref<engine::Transform> frontLeftWheelTransform;
  engine::Ref<engine::Transform> frontRightWheeTransform;
  engine::Ref<engine::Transform> rearLeftWheelTransform;
  engine::Ref<engine::Transform> rearRightWheelTransform;

  void onPhysicsStep() override;

 private:
  void GetInput();
  void HandleMotor();
  void ApplyBreaking();
  void HandleSteering();
  void UpdateWheels();
  static void UpdateSingleWheel(const engine::WheelCollider& wheelCollider, engine::Transform* wheelTransform);

  bool reportedMissingWheel_ = false;
};
