/*
 * Lists, for each physics component, the fields that scene and data files may set, pairing a name
 * in the file with a member pointer. The three concrete colliders take over the shared Collider
 * fields and add their own dimensions.
 */
#include "engine/physics/components/register_types.hpp"

#include "engine/physics/components/character_controller.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/constant_force.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/components/wheel_collider.hpp"
#include "engine/scene/reflect.hpp"

namespace engine {

namespace physics_components {

// The strings are the file format: a C++ member can be renamed freely, but changing its string
// cuts off files that use the old name. A new authored field has to be added here before files can
// set it.
void registerTypes(TypeRegistry& registry) {
  registerType<Rigidbody>(registry, "Rigidbody", [](auto& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
  });
  registerType<Collider>(registry, "Collider", [](auto& t) {
    t.field("center", &Collider::center);
    t.field("friction", &Collider::friction);
    t.field("bounciness", &Collider::bounciness);
  });
  registerType<BoxCollider>(registry, "BoxCollider", [](auto& t) {
    // Brings in center, friction and bounciness. The template keyword is required because t has a
    // deduced type; without it the angle bracket would parse as less-than.
    t.template inherit<Collider>();
    t.field("size", &BoxCollider::size);
  });
  registerType<SphereCollider>(registry, "SphereCollider", [](auto& t) {
    t.template inherit<Collider>();
    t.field("radius", &SphereCollider::radius);
  });
  registerType<CapsuleCollider>(registry, "CapsuleCollider", [](auto& t) {
    t.template inherit<Collider>();
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
  });
  registerType<ConstantForce>(registry, "ConstantForce", [](auto& t) {
    t.field("force", &ConstantForce::force);
    t.field("relativeForce", &ConstantForce::relativeForce);
  });
  // velocity_ is not listed, as moveCharacter computes it at run time.
  registerType<CharacterController>(registry, "CharacterController", [](auto& t) {
    t.field("center", &CharacterController::center);
    t.field("radius", &CharacterController::radius);
    t.field("height", &CharacterController::height);
    t.field("slopeLimit", &CharacterController::slopeLimit);
    t.field("stepOffset", &CharacterController::stepOffset);
    t.field("skinWidth", &CharacterController::skinWidth);
  });
  // Torques and steering are included, so a scene can start with, say, the brakes on: pushIn reads
  // them before each step.
  registerType<WheelCollider>(registry, "WheelCollider", [](auto& t) {
    t.field("radius", &WheelCollider::radius);
    t.field("suspensionDistance", &WheelCollider::suspensionDistance);
    t.field("motorTorque", &WheelCollider::motorTorque);
    t.field("brakeTorque", &WheelCollider::brakeTorque);
    t.field("steerAngle", &WheelCollider::steerAngle);
  });
}

}  // namespace physics_components
}  // namespace engine
