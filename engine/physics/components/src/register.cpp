/*
 * Describes the physics components to the engine's reflection layer, so that their settings can be
 * read and written by name in scene files. Each registration pairs a type with a text name and a
 * lambda that binds field names to member pointers; the colliders that inherit also take in the
 * fields listed for Collider. The names are plain strings, separate from the C++ members, so
 * renaming a member leaves the text name as it was, while changing a string changes what scene
 * files must say.
 */
#include "register.hpp"

#include "engine/physics/components/character_controller.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/constant_force.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/components/wheel_collider.hpp"
#include "engine/scene/reflect.hpp"

namespace engine {

ENGINE_REGISTER_TYPE(Rigidbody, "Rigidbody", [](auto& t) {
  t.field("mass", &Rigidbody::mass);
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("isKinematic", &Rigidbody::isKinematic);
})
ENGINE_REGISTER_TYPE(Collider, "Collider", [](auto& t) {
  t.field("center", &Collider::center);
  t.field("friction", &Collider::friction);
  t.field("bounciness", &Collider::bounciness);
})
ENGINE_REGISTER_TYPE(BoxCollider, "BoxCollider", [](auto& t) {
  // Takes in center, friction and bounciness from the Collider registration above, so a shared
  // field is added there once rather than in each shape.
  t.template inherit<Collider>();
  t.field("size", &BoxCollider::size);
})
ENGINE_REGISTER_TYPE(SphereCollider, "SphereCollider", [](auto& t) {
  t.template inherit<Collider>();
  t.field("radius", &SphereCollider::radius);
})
ENGINE_REGISTER_TYPE(CapsuleCollider, "CapsuleCollider", [](auto& t) {
  t.template inherit<Collider>();
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
})
ENGINE_REGISTER_TYPE(ConstantForce, "ConstantForce", [](auto& t) {
  t.field("force", &ConstantForce::force);
  t.field("relativeForce", &ConstantForce::relativeForce);
})
ENGINE_REGISTER_TYPE(CharacterController, "CharacterController", [](auto& t) {
  // Nothing is inherited here, unlike the box, sphere and capsule, so center has to be listed for
  // this type itself.
  t.field("center", &CharacterController::center);
  t.field("radius", &CharacterController::radius);
  t.field("height", &CharacterController::height);
  t.field("slopeLimit", &CharacterController::slopeLimit);
  t.field("stepOffset", &CharacterController::stepOffset);
  t.field("skinWidth", &CharacterController::skinWidth);
})
ENGINE_REGISTER_TYPE(WheelCollider, "WheelCollider", [](auto& t) {
  t.field("radius", &WheelCollider::radius);
  t.field("suspensionDistance", &WheelCollider::suspensionDistance);
  t.field("motorTorque", &WheelCollider::motorTorque);
  t.field("brakeTorque", &WheelCollider::brakeTorque);
  t.field("steerAngle", &WheelCollider::steerAngle);
})

namespace physics_components_detail {

// The registrations above run at static initialisation of this file, which the linker keeps only when something
// refers to it: the PhysicsService constructor calls this.
void registerTypes() {}

}  // namespace physics_components_detail
}  // namespace engine
