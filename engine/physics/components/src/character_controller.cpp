/*
 * Forwards the controller's calls to the PhysicsService of its world, which holds the capsule and
 * writes the transform and velocity_ back after each move. Enabling without a service is silent,
 * since the service's constructor takes in active controllers later, while move() without one is
 * reported.
 */
#include "engine/physics/components/character_controller.hpp"

#include "service_access.hpp"

namespace engine {

void CharacterController::onEnable() {
  if (PhysicsService* service = PhysicsService::of(world())) service->addCharacter(*this);
}

void CharacterController::onDisable() {
  if (PhysicsService* service = PhysicsService::of(world())) service->removeCharacter(*this);
  velocity_ = Vec3(0.0f);
}

Vec3 CharacterController::move(const Vec3& displacement) {
  if (!isActiveAndEnabled()) {
    log::error("CharacterController.move on " + sceneObject().describe() + ": the controller is not active");
    return Vec3(0.0f);
  }
  PhysicsService* service = physics_components_detail::requireService(*this, "CharacterController.move");
  return service ? service->moveCharacter(*this, displacement) : Vec3(0.0f);
}

bool CharacterController::isGrounded() const {
  const PhysicsService* service = PhysicsService::of(world());
  return service && service->characterGrounded(*this);
}

}  // namespace engine
