/*
 * Connects the Rigidbody component to its simulated body, which it looks up through the world's
 * PhysicsService on each call instead of storing a handle. Enabling or disabling marks the scene
 * object dirty in the service, and the kinematic and gravity setters store the field and then ask
 * the service to apply it. Velocity, force, position and sleep calls go through targetOf: without
 * a service or body, writes do nothing and reads give a fallback.
 */
#include "engine/physics/components/rigidbody.hpp"

#include "engine/physics/components/colliders.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "service_access.hpp"

namespace engine {
namespace {

// The service and the body, or nothing (logged when there is no service).
struct Target {
  PhysicsService* service = nullptr;
  physics::BodyHandle body;
  explicit operator bool() const { return service && body; }
};

// The body can be empty even when the service exists, and that case is not logged here, so callers
// must test the Target before using either member.
Target targetOf(const Rigidbody& rigidbody, const char* what) {
  Target target;
  target.service = physics_components_detail::requireService(rigidbody, what);
  if (target.service) target.body = target.service->bodyOf(rigidbody.sceneObject());
  return target;
}

}  // namespace

void Rigidbody::onEnable() {
  // A world without a service is skipped silently here, whereas targetOf logs an error.
  if (PhysicsService* service = PhysicsService::of(world())) service->markDirty(sceneObject());
}
void Rigidbody::onDisable() {
  if (PhysicsService* service = PhysicsService::of(world())) service->markDirty(sceneObject());
}

void Rigidbody::setKinematic(bool kinematic) {
  // The field is stored first because applyRigidbodyFields receives only the scene object, not the
  // new value.
  isKinematic = kinematic;
  if (PhysicsService* service = PhysicsService::of(world())) service->applyRigidbodyFields(sceneObject());
}

void Rigidbody::setUseGravity(bool enabled) {
  useGravity = enabled;
  if (PhysicsService* service = PhysicsService::of(world())) service->applyRigidbodyFields(sceneObject());
}

Vec3 Rigidbody::velocity() const {
  const Target t = targetOf(*this, "Rigidbody.velocity");
  return t ? t.service->simulation().linearVelocity(t.body) : Vec3(0.0f);
}

void Rigidbody::setVelocity(const Vec3& value) {
  if (const Target t = targetOf(*this, "Rigidbody.setVelocity"))
    t.service->simulation().setLinearVelocity(t.body, value);
}

Vec3 Rigidbody::angularVelocity() const {
  const Target t = targetOf(*this, "Rigidbody.angularVelocity");
  return t ? t.service->simulation().angularVelocity(t.body) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const Vec3& degreesPerSecond) {
  if (const Target t = targetOf(*this, "Rigidbody.setAngularVelocity")) {
    t.service->simulation().setAngularVelocity(t.body, degreesPerSecond);
  }
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (const Target t = targetOf(*this, "Rigidbody.addForce")) t.service->simulation().addForce(t.body, force, mode);
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
  if (const Target t = targetOf(*this, "Rigidbody.addRelativeForce")) {
    t.service->simulation().addRelativeForce(t.body, force, mode);
  }
}

// The simulated position includes the collider's centre offset, so it is scaled, turned by the
// body's own rotation and subtracted. With no rotation, scale 2 and centre (0, 0.5, 0), a body at
// (0, 2, 0) gives (0, 1, 0). Without a body the transform's position is returned.
Vec3 Rigidbody::position() const {
  const Target t = targetOf(*this, "Rigidbody.position");
  if (!t) return transform().position();
  const Collider* collider = getComponent<Collider>();
  const Quat rotation = t.service->simulation().rotation(t.body);
  const Vec3 offset = collider ? collider->center * transform().lossyScale() : Vec3(0.0f);
  return t.service->simulation().position(t.body) - rotation * offset;
}

bool Rigidbody::isSleeping() const {
  const Target t = targetOf(*this, "Rigidbody.isSleeping");
  return t && t.service->simulation().isSleeping(t.body);
}

}  // namespace engine
