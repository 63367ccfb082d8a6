/*
 * Turns the keyboard and axis state into torques and angles on four wheel colliders, then copies
 * the resulting wheel poses onto the visible models. The physics step is the only entry point, and
 * its helpers pass data through the input and current* fields instead of parameters, so their
 * order matters. The colliders are dereferenced unchecked after the guard at the top, while each
 * model is checked separately.
 */
#include "game/prototypes/CarController.hpp"

#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/type_registration.hpp"

void CarController::onPhysicsStep() {
  // All four are tested before anything is written, so an incomplete car never gets a partial
  // update. The flag is never reset, which keeps the log to one error per component.
  if (!frontLeftWheelCollider || !frontRightWheelCollider || !rearLeftWheelCollider || !rearRightWheelCollider) {
    if (!reportedMissingWheel_) {
      engine::log::error("CarController on " + sceneObject().describe() + " is missing a wheel collider");
    }
    reportedMissingWheel_ = true;
    return;
  }
  // Must come first: the motor and steering steps read the fields it fills, and would otherwise
  // act on the previous step's input.
  GetInput();
  HandleMotor();
  HandleSteering();
  UpdateWheels();
}

void CarController::GetInput() {
  const engine::Input& input = engine::CurrentInput::get();
  horizontalInput = input.axis(HORIZONTAL);
  verticalInput = input.axis(VERTICAL);
  isBreaking = input.keyHeld(engine::Key::Space);
}

// Braking does not cut the motor torque. With motorForce 1000 and verticalInput 0.5, each front
// wheel gets 500 whether or not space is held.
void CarController::HandleMotor() {
  frontLeftWheelCollider->motorTorque = verticalInput * motorForce;
  frontRightWheelCollider->motorTorque = verticalInput * motorForce;
  // Written on every step, zero included, so releasing the key also releases the brakes.
  currentbreakForce = isBreaking ? breakForce : 0.0f;
  ApplyBreaking();
}

void CarController::ApplyBreaking() {
  frontRightWheelCollider->brakeTorque = currentbreakForce;
  frontLeftWheelCollider->brakeTorque = currentbreakForce;
  rearLeftWheelCollider->brakeTorque = currentbreakForce;
  rearRightWheelCollider->brakeTorque = currentbreakForce;
}

// With maxSteerAngle 30, an input of -0.5 gives -15 degrees on both front wheels.
void CarController::HandleSteering() {
  currentSteerAngle = maxSteerAngle * horizontalInput;
  frontLeftWheelCollider->steerAngle = currentSteerAngle;
  frontRightWheelCollider->steerAngle = currentSteerAngle;
}

void CarController::UpdateWheels() {
  UpdateSingleWheel(*frontLeftWheelCollider, frontLeftWheelTransform.get());
  UpdateSingleWheel(*frontRightWheelCollider, frontRightWheeTransform.get());
  UpdateSingleWheel(*rearRightWheelCollider, rearRightWheelTransform.get());
  UpdateSingleWheel(*rearLeftWheelCollider, rearLeftWheelTransform.get());
}

void CarController::UpdateSingleWheel(const engine::WheelCollider& wheelCollider, engine::Transform* wheelTransform) {
  if (!wheelTransform) return;
  engine::Vec3 position;
  engine::Quat rotation;
  wheelCollider.getWorldPose(position, rotation);
  wheelTransform->setPositionAndRotation(position, rotation);
}

void game::detail::registerCarControllerTypes(engine::TypeRegistry& registry) {
  engine::registerType<CarController>(registry, "CarController", [](auto& t) {
    t.field("motorForce", &CarController::motorForce);
    t.field("breakForce", &CarController::breakForce);
    t.field("maxSteerAngle", &CarController::maxSteerAngle);
    t.field("frontLeftWheelCollider", &CarController::frontLeftWheelCollider);
    t.field("frontRightWheelCollider", &CarController::frontRightWheelCollider);
    t.field("rearLeftWheelCollider", &CarController::rearLeftWheelCollider);
    t.field("rearRightWheelCollider", &CarController::rearRightWheelCollider);
    t.field("frontLeftWheelTransform", &CarController::frontLeftWheelTransform);
    t.field("frontRightWheeTransform", &CarController::frontRightWheeTransform);
    t.field("rearLeftWheelTransform", &CarController::rearLeftWheelTransform);
    t.field("rearRightWheelTransform", &CarController::rearRightWheelTransform);
  });
}
