/*
 * Ties a wheel to the car built on the Rigidbody found through its parents. Enabling or disabling
 * the wheel marks that body's object dirty, not the wheel's own, and pose and ground queries are
 * passed to the PhysicsService.
 */
#include "engine/physics/components/wheel_collider.hpp"

#include "engine/physics/components/rigidbody.hpp"
#include "engine/scene/transform.hpp"
#include "service_access.hpp"

namespace engine {
namespace {

// The car is assembled on the object of the Rigidbody above the wheel.
void markCar(const WheelCollider& wheel) {
  PhysicsService* service = PhysicsService::of(wheel.world());
  Rigidbody* body = wheel.getComponentInParent<Rigidbody>();
  if (service && body) service->markDirty(body->sceneObject());
}

}  // namespace

void WheelCollider::onEnable() { markCar(*this); }
void WheelCollider::onDisable() { markCar(*this); }

bool WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  physics::Pose pose;
  PhysicsService* service = PhysicsService::of(world());
  if (service && service->wheelPose(*this, pose)) {
    position = pose.position;
    rotation = pose.rotation;
    return true;
  }
  // With no simulated pose the outputs still receive the wheel's transform, so callers can use
  // them even when the result is false.
  position = transform().position();
  rotation = transform().rotation();
  return false;
}

bool WheelCollider::isGrounded() const {
  PhysicsService* service = PhysicsService::of(world());
  return service && service->wheelGrounded(*this);
}

}  // namespace engine
