/*
 * Resolves the current world's service anew on each call and forwards to it. Gravity goes straight
 * to the simulation, whereas a ray cast goes through the service, which carries out pending
 * component changes first and translates the hit into scene objects. A missing service is logged
 * and answered with a fallback.
 */
#include "engine/physics/components/physics.hpp"

#include "engine/log/log.hpp"
#include "engine/physics/components/physics_service.hpp"

namespace engine {
namespace {

PhysicsService* serviceFor(const char* what) {
  PhysicsService* service = PhysicsService::current();
  if (!service) log::error(std::string(what) + ": the current world has no PhysicsService");
  return service;
}

}  // namespace

Vec3 Physics::gravity() {
  PhysicsService* service = serviceFor("Physics.gravity");
  return service ? service->simulation().gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::setGravity(const Vec3& gravity) {
  if (PhysicsService* service = serviceFor("Physics.setGravity")) service->simulation().setGravity(gravity);
}

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           int layerMask) {
  PhysicsService* service = serviceFor("Physics.raycast");
  if (!service) return std::nullopt;
  return service->raycast(origin, direction, maxDistance, layerMask);
}

}  // namespace engine
