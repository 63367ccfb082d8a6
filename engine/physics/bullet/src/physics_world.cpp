/*
 * Sets up and tears down the Bullet world, advances it, and answers gravity and ray queries. Each
 * step applies the pending forces, runs Bullet once and marks the broadphase bounds stale; the
 * next ray cast refreshes them before it searches. Ray hits are turned back into handles through
 * the kind and slot index stored on the Bullet object. The handle lookups log a failed resolve and
 * return null, so their callers must check the result.
 */
#include "engine/physics/bullet/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "convert.hpp"
#include "engine/log/log.hpp"
#include "precise_ray.hpp"
#include "world_impl.hpp"

namespace engine::physics {

namespace {

void reportStale(std::string_view call, std::string_view what) {
  log::error(std::string("physics: ") + std::string(call) + ": stale or empty " + std::string(what) + " handle");
}

// Nearest hit among our own objects whose layer is in the mask.
class LayerRayCallback : public PreciseRayCallback {
 public:
  LayerRayCallback(const btVector3& from, const btVector3& to, std::uint32_t layerMask)
      : PreciseRayCallback(from, to), layerMask_(layerMask) {}

  // Replaces Bullet's own group and mask test, so the callback's filter fields play no part here.
  // The proxy's group is the object's layer bit: layer 3 is group 8 and passes a mask of 12, but
  // not one of 4.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex2() == kForeignObject) return false;
    return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask_) != 0;
  }

 private:
  std::uint32_t layerMask_;
};

// Sizes below 1 are raised to 1, so zero or negative settings still give a usable pool.
btDefaultCollisionConstructionInfo poolSizes(const PhysicsWorldSettings& settings) {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = std::max(settings.contactPoolSize, 1);
  info.m_defaultMaxCollisionAlgorithmPoolSize = std::max(settings.algorithmPoolSize, 1);
  return info;
}

}  // namespace

// The pool sizes must go in through the initializer, because the dispatcher is built from the
// configuration before this body runs.
PhysicsWorld::Impl::Impl(const PhysicsWorldSettings& settings) : configuration(poolSizes(settings)) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
  world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Static bodies never move on their own; the few calls that move them refresh their bounds themselves.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // Members die in reverse order, so the tables would free their objects while the world still
  // pointed at them. Everything is therefore unregistered first, vehicles before the chassis
  // bodies they drive.
  for (VehicleHandle handle : vehicles.handles()) {
    world.removeVehicle(vehicles.find(handle)->vehicle.get());
    vehicles.erase(handle);
  }
  characters.forEach([this](CharacterRecord& record) { world.removeCollisionObject(record.object.get()); });
  bodies.forEach([this](BodyRecord& record) { world.removeRigidBody(record.body.get()); });
}

BodyRecord* PhysicsWorld::Impl::body(BodyHandle handle, std::string_view call) {
  BodyRecord* record = bodies.find(handle);
  if (!record) reportStale(call, "body");
  return record;
}

CharacterRecord* PhysicsWorld::Impl::character(CharacterHandle handle, std::string_view call) {
  CharacterRecord* record = characters.find(handle);
  if (!record) reportStale(call, "character");
  return record;
}

VehicleRecord* PhysicsWorld::Impl::vehicle(VehicleHandle handle, std::string_view call) {
  VehicleRecord* record = vehicles.find(handle);
  if (!record) reportStale(call, "vehicle");
  return record;
}

// The flag lets several queries between two steps pay for one update.
void PhysicsWorld::Impl::refreshBounds() {
  if (!boundsStale) return;
  world.updateAabbs();
  boundsStale = false;
}

PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::contactPairCount() const { return impl_->dispatcher.getNumManifolds(); }

void PhysicsWorld::step(float dt) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(dt > 0.0f) || !std::isfinite(dt)) {
    log::error("physics: step: dt must be positive and finite, got " + std::to_string(dt));
    return;
  }
  impl_->applyStepForces(dt);
  // maxSubSteps = 0: one internal step of exactly dt, no fixed-step accumulator and no pose interpolation.
  impl_->world.stepSimulation(dt, 0, dt);
  impl_->boundsStale = true;
}

Vec3 PhysicsWorld::gravity() const { return fromBullet(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& gravity) {
  // Bullet only hands the new gravity to awake bodies.
  impl_->bodies.forEach([](BodyRecord& record) {
    // Waking must come before the change, or sleeping bodies would keep the old gravity.
    if (!record.body->isStaticOrKinematicObject()) record.body->activate(true);
  });
  impl_->world.setGravity(toBullet(gravity));
}

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask) const {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !std::isfinite(length)) {
    log::error("physics: raycast: direction must be non-zero and finite");
    return std::nullopt;
  }
  if (!(maxDistance > 0.0f) || layerMask == 0) return std::nullopt;
  // Turns an infinite distance into a finite end point.
  maxDistance = std::fmin(maxDistance, kMaxRayDistance);
  impl_->refreshBounds();

  const btVector3 from = toBullet(origin);
  // Dividing by length makes maxDistance metres: direction (0, 0, 2) with 10 m is scaled by 5,
  // ending 10 m away. A hit fraction of 0.25 then means 2.5 m.
  const btVector3 to = toBullet(origin + direction * (maxDistance / length));
  LayerRayCallback callback(from, to, layerMask);
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;

  RayHit hit;
  hit.point = fromBullet(callback.m_hitPointWorld);
  hit.normal = glm::normalize(fromBullet(callback.m_hitNormalWorld));
  hit.distance = callback.m_closestHitFraction * maxDistance;
  // The slot index is only meaningful within the table of its kind, so the kind picks the table.
  const auto index = static_cast<std::uint32_t>(callback.m_collisionObject->getUserIndex());
  if (callback.m_collisionObject->getUserIndex2() == kBodyObject) {
    hit.body = impl_->bodies.handleAt(index);
  } else {
    hit.character = impl_->characters.handleAt(index);
  }
  return hit;
}

}  // namespace engine::physics
