/*
 * Implements the rigid-body half of PhysicsWorld on top of Bullet. createBody turns a checked
 * BodyDesc into a record that owns its shape and btRigidBody, stores it in the slot map and
 * registers it with the Bullet world; later calls resolve the handle to that record and stop if
 * none is found. isDynamic, computed from the record's mass and kinematic flag, decides whether
 * velocities and forces apply. Changing the kinematic flag goes through readdBody, which takes the
 * body out of the world and registers it again. applyStepForces feeds stored constant forces and
 * wheel torques to Bullet and has to run before the bodies are integrated.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "convert.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/bullet/physics_world.hpp"
#include "world_impl.hpp"

namespace engine::physics {

namespace {

// NaN fails the comparison, but infinity passes it, so both tests are needed.
bool positiveFinite(float v) { return v > 0.0f && std::isfinite(v); }
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Why a description cannot be built, if it cannot.
std::optional<std::string> invalidReason(const BodyDesc& desc) {
  const Shape& shape = desc.shape;
  switch (shape.kind) {
    case ShapeKind::Box:
      if (!positiveFinite(shape.halfExtents.x) || !positiveFinite(shape.halfExtents.y) ||
          !positiveFinite(shape.halfExtents.z)) {
        return "box half extents must be positive";
      }
      break;
    case ShapeKind::Sphere:
      if (!positiveFinite(shape.radius)) return "sphere radius must be positive";
      break;
    case ShapeKind::Capsule:
      if (!positiveFinite(shape.radius)) return "capsule radius must be positive";
      // Written as a negated >= so that NaN is refused too; a plain < would let it through.
      // Equality is allowed: radius 0.5 with height 1.0 has no cylinder left and is a sphere.
      if (!(shape.height >= 2.0f * shape.radius) || !std::isfinite(shape.height)) {
        return "capsule height must be at least twice its radius";
      }
      break;
  }
  if (!(desc.mass >= 0.0f) || !std::isfinite(desc.mass)) return "mass must be zero or positive";
  if (!(desc.friction >= 0.0f) || !std::isfinite(desc.friction)) return "friction must be zero or positive";
  // Range is not checked here because createBody clamps restitution and damping to [0, 1]. NaN
  // would pass through std::clamp unchanged, so it has to be stopped at this point.
  if (!std::isfinite(desc.restitution)) return "restitution must be finite";
  if (!std::isfinite(desc.linearDamping) || !std::isfinite(desc.angularDamping)) return "damping must be finite";
  if (desc.layer < 0 || desc.layer >= kLayerCount) return "layer must be in 0..31";
  if (!finite(desc.position)) return "position must be finite";
  return std::nullopt;
}

// Bullet measures a capsule's height between the centres of its caps, so both radii come off the
// end-to-end height: radius 0.5 and height 2.0 give 1.0.
std::unique_ptr<btCollisionShape> makeShape(const Shape& shape) {
  switch (shape.kind) {
    case ShapeKind::Sphere: return std::make_unique<btSphereShape>(shape.radius);
    case ShapeKind::Capsule: return std::make_unique<btCapsuleShape>(shape.radius, shape.height - 2.0f * shape.radius);
    case ShapeKind::Box: break;
  }
  return std::make_unique<btBoxShape>(toBullet(shape.halfExtents));
}

// Smallest half size, for continuous collision: a body moving farther than this in a step is swept.
float smallestHalfSize(const Shape& shape) {
  // For a capsule the radius is the smallest half size, since invalidReason guarantees a height of
  // at least twice the radius.
  if (shape.kind == ShapeKind::Box) {
    return std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
  }
  return shape.radius;
}

// The record keeps the mass it was created with even while kinematic, when Bullet is given 0, so a
// body switched back to dynamic regains its weight.
bool isDynamic(const BodyRecord& record) { return !record.kinematic && record.mass > 0.0f; }

// Changes the pose only: a moving dynamic body keeps its velocity across the teleport. Waking the
// body and updating its bounds are left to the caller.
void setTransformNow(btRigidBody& body, const btTransform& transform) {
  body.setWorldTransform(transform);
  // Also the previous pose, so a kinematic body does not read the teleport as motion.
  body.setInterpolationWorldTransform(transform);
}

// Brings a body fully to rest. Matching the interpolation transform to the current one matters for
// a kinematic body, whose velocity is derived from the difference between them: an unconsumed
// target then no longer counts as motion.
void stopMotion(btRigidBody& body) {
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.clearForces();
}

}  // namespace

// Bullet sorts bodies into static and non-static when they are added, so the body is removed
// first, its mass and flags are changed while it is out, and only then is it added back.
void PhysicsWorld::Impl::readdBody(BodyRecord& record) {
  btRigidBody& rigid = *record.body;
  world.removeRigidBody(&rigid);
  btVector3 inertia(0, 0, 0);
  if (isDynamic(record)) record.shape->calculateLocalInertia(record.mass, inertia);
  rigid.setMassProps(isDynamic(record) ? record.mass : 0.0f, inertia);  // Also sets or clears the static flag.
  // setMassProps updates the local inertia only; the world-space tensor also depends on the
  // rotation and must be recomputed.
  rigid.updateInertiaTensor();
  int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (record.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rigid.setCollisionFlags(flags);
  if (record.useGravity) {
    rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  }
  stopMotion(rigid);
  // Kinematic bodies must stay awake to be moved; a chassis must stay awake for its wheels.
  rigid.forceActivationState(record.kinematic || record.isChassis ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  // Restarts the rest timer, so time spent at rest before the switch does not count towards
  // falling asleep.
  rigid.setDeactivationTime(0.0f);
  // Passing the group and mask explicitly keeps Bullet from choosing its own static or default
  // filter. The layer bit is the group; the full mask lets layers collide with one another.
  world.addRigidBody(&rigid, layerBit(record.layer), btBroadphaseProxy::AllFilter);
  // Adding a body hands world gravity to dynamic bodies that have not opted out, so the record's
  // own choice is written last.
  rigid.setGravity(record.useGravity ? world.getGravity() : btVector3(0, 0, 0));
  boundsStale = true;
}

// The handle must already be known to be valid: the lookup is not checked for null. The world
// holds a plain pointer to a body the record owns, so it is taken out of the world before the
// record goes. A chassis is not refused here; destroyBody does that.
void PhysicsWorld::Impl::eraseBody(BodyHandle handle) {
  BodyRecord* record = bodies.find(handle);
  world.removeRigidBody(record->body.get());
  bodies.erase(handle);
}

void PhysicsWorld::Impl::applyStepForces(float dt) {
  bodies.forEach([](BodyRecord& record) {
    const ConstantForce& constant = record.constantForce;
    // Constant forces stay on the record of a static or kinematic body but are skipped until it
    // becomes dynamic.
    if (!isDynamic(record) || (constant.force == Vec3(0.0f) && constant.relativeForce == Vec3(0.0f))) return;
    btRigidBody& rigid = *record.body;
    rigid.applyCentralForce(toBullet(constant.force) +
                            rigid.getWorldTransform().getBasis() * toBullet(constant.relativeForce));
  });
  vehicles.forEach([dt](VehicleRecord& record) {
    btRaycastVehicle& vehicle = *record.vehicle;
    for (int i = 0; i < kWheelCount; ++i) {
      // Torque divided by radius is the force at the contact: 200 N·m on a 0.4 m wheel gives 500
      // N.
      const float radius = vehicle.getWheelInfo(i).m_wheelsRadius;
      const float brake = record.brakeTorque[static_cast<std::size_t>(i)];
      // Bullet's wheel takes a drive force at the contact and a brake as the largest impulse per step.
      vehicle.applyEngineForce(brake > 0.0f ? 0.0f : record.motorTorque[static_cast<std::size_t>(i)] / radius, i);
      // The brake is an impulse, so it scales with dt: 200 N·m on a 0.4 m wheel over 0.02 s gives
      // at most 10 N·s.
      vehicle.setBrake(brake > 0.0f ? brake / radius * dt : 0.0f, i);
    }
  });
}

BodyHandle PhysicsWorld::createBody(const BodyDesc& desc) {
  if (const auto reason = invalidReason(desc)) {
    log::error("physics: createBody refused: " + *reason);
    return {};
  }
  BodyRecord record;
  record.shape = makeShape(desc.shape);
  record.mass = desc.mass;
  record.kinematic = desc.kinematic;
  record.useGravity = desc.useGravity;
  record.layer = desc.layer;

  btVector3 inertia(0, 0, 0);
  if (isDynamic(record)) record.shape->calculateLocalInertia(desc.mass, inertia);
  // With no motion state, the body's world transform is the single source of its pose, which the
  // getters read directly. Mass 0 makes Bullet treat the body as immovable, which also suits
  // kinematic ones.
  btRigidBody::btRigidBodyConstructionInfo info(isDynamic(record) ? desc.mass : 0.0f, nullptr, record.shape.get(),
                                                inertia);
  info.m_startWorldTransform = makeTransform(desc.position, desc.rotation);
  info.m_friction = desc.friction;
  info.m_restitution = std::clamp(desc.restitution, 0.0f, 1.0f);
  info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
  info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
  record.body = std::make_unique<btRigidBody>(info);
  btRigidBody& rigid = *record.body;
  // The kind stored here and the slot index stored below let a Bullet object be traced back to its
  // record.
  rigid.setUserIndex2(kBodyObject);
  if (desc.kinematic) {
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A plain request is enough on a new body. readdBody has to force the state, because Bullet
    // ignores ordinary requests to leave DISABLE_DEACTIVATION.
    rigid.setActivationState(DISABLE_DEACTIVATION);
  }
  // Must be set before the body is added, or Bullet would assign it world gravity.
  if (!desc.useGravity) rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Small fast bodies (a thrown box, a falling prop) would otherwise tunnel through thin floors.
  const float halfSize = smallestHalfSize(desc.shape);
  // For a box with half extents 0.5, 0.1, 0.5, moving more than 0.1 m in one step triggers a sweep
  // with a sphere of radius 0.09, which fits inside the box.
  rigid.setCcdMotionThreshold(halfSize);
  rigid.setCcdSweptSphereRadius(0.9f * halfSize);

  // Inserted before registration because the slot index is needed for the user index. The move
  // hands over the owning pointers, not the objects, so rigid stays valid while record must not be
  // read again.
  const BodyHandle handle = impl_->bodies.insert(std::move(record));
  rigid.setUserIndex(static_cast<int>(handle.index));
  impl_->world.addRigidBody(&rigid, layerBit(desc.layer), btBroadphaseProxy::AllFilter);
  if (!desc.useGravity) rigid.setGravity(btVector3(0, 0, 0));
  return handle;
}

void PhysicsWorld::destroyBody(BodyHandle body) {
  BodyRecord* record = impl_->body(body, "destroyBody");
  if (!record) return;
  // The vehicle keeps a pointer to its chassis, which would dangle if the body were destroyed
  // alone.
  if (record->isChassis) {
    log::error("physics: destroyBody: the body is a vehicle chassis; destroy the vehicle instead");
    return;
  }
  impl_->eraseBody(body);
}

// Looks the slot up directly, so asking about a stale handle is an ordinary question and not a
// reported error.
bool PhysicsWorld::isValid(BodyHandle body) const { return impl_->bodies.find(body) != nullptr; }
int PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

Vec3 PhysicsWorld::position(BodyHandle body) const {
  const BodyRecord* record = impl_->body(body, "position");
  return record ? fromBullet(record->body->getWorldTransform().getOrigin()) : Vec3(0.0f);
}

void PhysicsWorld::setPosition(BodyHandle body, const Vec3& position) {
  BodyRecord* record = impl_->body(body, "setPosition");
  if (!record) return;
  btTransform transform = record->body->getWorldTransform();
  transform.setOrigin(toBullet(position));
  setTransformNow(*record->body, transform);
  // Forcing reaches static and kinematic bodies too; a body set to DISABLE_DEACTIVATION keeps that
  // state.
  record->body->activate(true);
  // Updates the broadphase box at once, so queries made before the next step find the body in its
  // new place.
  impl_->world.updateSingleAabb(record->body.get());
}

Quat PhysicsWorld::rotation(BodyHandle body) const {
  const BodyRecord* record = impl_->body(body, "rotation");
  return record ? fromBullet(record->body->getWorldTransform().getRotation()) : identityQuat();
}

void PhysicsWorld::setRotation(BodyHandle body, const Quat& rotation) {
  BodyRecord* record = impl_->body(body, "setRotation");
  if (!record) return;
  btTransform transform = record->body->getWorldTransform();
  transform.setRotation(toBullet(rotation));
  setTransformNow(*record->body, transform);
  record->body->activate(true);
  impl_->world.updateSingleAabb(record->body.get());
}

Vec3 PhysicsWorld::linearVelocity(BodyHandle body) const {
  const BodyRecord* record = impl_->body(body, "linearVelocity");
  return record ? fromBullet(record->body->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyHandle body, const Vec3& velocity) {
  BodyRecord* record = impl_->body(body, "setLinearVelocity");
  if (!record || !isDynamic(*record)) return;
  record->body->setLinearVelocity(toBullet(velocity));
  record->body->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyHandle body) const {
  const BodyRecord* record = impl_->body(body, "angularVelocity");
  return record ? glm::degrees(fromBullet(record->body->getAngularVelocity())) : Vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyHandle body, const Vec3& degreesPerSecond) {
  BodyRecord* record = impl_->body(body, "setAngularVelocity");
  if (!record || !isDynamic(*record)) return;
  // Bullet works in radians per second: 180 degrees per second is stored as about 3.14.
  record->body->setAngularVelocity(toBullet(glm::radians(degreesPerSecond)));
  record->body->activate(true);
}

float PhysicsWorld::mass(BodyHandle body) const {
  const BodyRecord* record = impl_->body(body, "mass");
  return record ? record->mass : 0.0f;
}

int PhysicsWorld::layer(BodyHandle body) const {
  const BodyRecord* record = impl_->body(body, "layer");
  return record ? record->layer : 0;
}

bool PhysicsWorld::isSleeping(BodyHandle body) const {
  const BodyRecord* record = impl_->body(body, "isSleeping");
  // A body that merely wants to deactivate still counts as awake.
  return record && record->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::setKinematic(BodyHandle body, bool kinematic) {
  BodyRecord* record = impl_->body(body, "setKinematic");
  if (!record) return;
  if (record->isChassis && kinematic) {
    log::error("physics: setKinematic: a vehicle chassis cannot be kinematic");
    return;
  }
  // Repeating the current state must do nothing, since readdBody would wipe the body's velocity
  // and pending forces.
  if (record->kinematic == kinematic) return;
  // Set before readdBody, which reads it to choose mass, flags and activation state.
  record->kinematic = kinematic;
  // The world transform already holds the last kinematic target, so re-registering keeps that pose.
  impl_->readdBody(*record);
}

bool PhysicsWorld::isKinematic(BodyHandle body) const {
  const BodyRecord* record = impl_->body(body, "isKinematic");
  return record && record->kinematic;
}

bool PhysicsWorld::setKinematicTarget(BodyHandle body, const Vec3& position, const Quat& rotation) {
  BodyRecord* record = impl_->body(body, "setKinematicTarget");
  if (!record || !record->kinematic) return false;
  // Only the current pose moves; the previous one stays, and the next step derives the velocity from the two.
  record->body->setWorldTransform(makeTransform(position, rotation));
  // The broadphase box still surrounds the old pose, so it is marked for refresh. If several
  // targets arrive before a step, the last one wins and the velocity covers the whole distance:
  // 0.1 m over a 0.02 s step is 5 m/s.
  impl_->boundsStale = true;
  return true;
}

void PhysicsWorld::setUseGravity(BodyHandle body, bool useGravity) {
  BodyRecord* record = impl_->body(body, "setUseGravity");
  if (!record || record->useGravity == useGravity) return;
  record->useGravity = useGravity;
  btRigidBody& rigid = *record->body;
  // The flag and the vector go together: the vector acts now, and the flag decides whether later
  // changes of world gravity reach this body.
  if (useGravity) {
    rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(impl_->world.getGravity());
  } else {
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(btVector3(0, 0, 0));
  }
  rigid.activate(true);
}

bool PhysicsWorld::usesGravity(BodyHandle body) const {
  const BodyRecord* record = impl_->body(body, "usesGravity");
  return record && record->useGravity;
}

void PhysicsWorld::addForce(BodyHandle body, const Vec3& force, ForceMode mode) {
  BodyRecord* record = impl_->body(body, "addForce");
  if (!record || !isDynamic(*record)) return;
  btRigidBody& rigid = *record->body;
  const btVector3 value = toBullet(force);
  // Force and Acceleration add to the accumulator that the next step integrates; the other two
  // change velocity immediately. Acceleration is multiplied by mass so that the solver's division
  // cancels it: 3 m/s² on 2 kg is applied as 6 N. An impulse of 10 N·s on the same body adds 5
  // m/s.
  switch (mode) {
    case ForceMode::Force: rigid.applyCentralForce(value); break;
    case ForceMode::Acceleration: rigid.applyCentralForce(value * record->mass); break;
    case ForceMode::Impulse: rigid.applyCentralImpulse(value); break;
    case ForceMode::VelocityChange: rigid.setLinearVelocity(rigid.getLinearVelocity() + value); break;
  }
  rigid.activate(true);
}

void PhysicsWorld::addRelativeForce(BodyHandle body, const Vec3& force, ForceMode mode) {
  BodyRecord* record = impl_->body(body, "addRelativeForce");
  if (!record) return;
  // The basis rotates without translating: for a body yawed 90 degrees about +Y, local +Z becomes
  // world +X. addForce then ignores bodies that are not dynamic.
  addForce(body, fromBullet(record->body->getWorldTransform().getBasis() * toBullet(force)), mode);
}

void PhysicsWorld::setConstantForce(BodyHandle body, const ConstantForce& constantForce) {
  BodyRecord* record = impl_->body(body, "setConstantForce");
  if (!record) return;
  // Replaces the previous constant force instead of adding to it.
  record->constantForce = constantForce;
  // A sleeping body would not feel it.
  if (isDynamic(*record)) record->body->activate(true);
}

ConstantForce PhysicsWorld::constantForce(BodyHandle body) const {
  const BodyRecord* record = impl_->body(body, "constantForce");
  return record ? record->constantForce : ConstantForce{};
}

}  // namespace engine::physics
