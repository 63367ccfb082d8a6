// Cars on Bullet's ray-cast vehicle: the chassis is one of our bodies, each wheel a suspension ray.
#include <cmath>
#include <optional>
#include <string>

#include "convert.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/bullet/physics_world.hpp"
#include "precise_ray.hpp"
#include "world_impl.hpp"

namespace engine::physics {

namespace {

class WheelRayCallback : public PreciseRayCallback {
 public:
  WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
      : PreciseRayCallback(from, to), chassis_(chassis) {}

  // The chassis is skipped so that a wheel can't stand on its own car. Objects without contact
  // response can't carry a wheel, and castRay hands its hit back as a rigid body, so anything that
  // doesn't upcast to one is dropped here.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != &chassis_ && btRigidBody::upcast(object) != nullptr && object->hasContactResponse() &&
           PreciseRayCallback::needsCollision(proxy);
  }

 private:
  const btCollisionObject& chassis_;
};

bool positiveFinite(float v) { return v > 0.0f && std::isfinite(v); }

// Gives the first problem found, or nothing when the description is usable. The negated
// comparisons are deliberate: NaN fails each of them, whereas a plain "<= 0" test would let it
// through.
std::optional<std::string> invalidReason(const VehicleDesc& desc) {
  if (desc.chassis.kinematic || !(desc.chassis.mass > 0.0f)) return "the chassis must be dynamic (mass > 0)";
  for (const WheelDesc& wheel : desc.wheels) {
    if (!positiveFinite(wheel.radius)) return "wheel radius must be positive";
    if (!positiveFinite(wheel.suspensionRestLength)) return "suspension rest length must be positive";
  }
  if (!positiveFinite(desc.suspensionStiffness)) return "suspension stiffness must be positive";
  if (!(desc.suspensionDamping >= 0.0f) || !(desc.suspensionCompression >= 0.0f)) {
    return "suspension damping must be zero or positive";
  }
  if (!(desc.frictionSlip >= 0.0f) || !std::isfinite(desc.frictionSlip)) return "friction slip must be >= 0";
  return std::nullopt;
}

// Has to pass before the index is cast to std::size_t, where -1 would become a huge number.
bool validWheel(int wheel, std::string_view call) {
  if (wheel >= 0 && wheel < kWheelCount) return true;
  log::error("physics: " + std::string(call) + ": wheel index " + std::to_string(wheel) + " is not in 0..3");
  return false;
}

}  // namespace

// Called by the vehicle for a wheel's suspension ray. Null means the wheel is in the air, and
// result is then left untouched. The distance is a fraction of the segment from -> to, not a
// length.
void* ChassisRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRayCallback callback(from, to, chassis_);
  world_.rayTest(from, to, callback);
  if (!callback.hasHit()) return nullptr;
  result.m_hitPointInWorld = callback.m_hitPointWorld;
  result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
  result.m_distFraction = callback.m_closestHitFraction;
  // The vehicle reads the returned object as the rigid body the wheel stands on.
  return const_cast<btRigidBody*>(btRigidBody::upcast(callback.m_collisionObject));
}

// The description is checked before the body is created, so a refusal leaves nothing behind in the
// world.
VehicleHandle PhysicsWorld::createVehicle(const VehicleDesc& desc) {
  if (const auto reason = invalidReason(desc)) {
    log::error("physics: createVehicle refused: " + *reason);
    return {};
  }
  const BodyHandle chassis = createBody(desc.chassis);
  if (!chassis) return {};  // createBody said why.
  BodyRecord& chassisRecord = *impl_->bodies.find(chassis);
  chassisRecord.isChassis = true;
  btRigidBody& chassisBody = *chassisRecord.body;
  // Setting torque or steering doesn't wake a body, so a chassis that fell asleep would stop
  // answering the controls.
  chassisBody.setActivationState(DISABLE_DEACTIVATION);

  // Shared by the wheels: addWheel copies these values into the wheel it creates, so they must be
  // filled in before the loop below.
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = desc.suspensionStiffness;
  tuning.m_suspensionDamping = desc.suspensionDamping;
  tuning.m_suspensionCompression = desc.suspensionCompression;
  tuning.m_frictionSlip = desc.frictionSlip;
  // Loads far above a car's weight, so the spring never clips in ordinary driving.
  tuning.m_maxSuspensionForce = 50.0f * desc.chassis.mass * 9.81f;

  // Owns the raycaster and the vehicle, while the vehicle itself keeps plain pointers to the
  // raycaster and the chassis body. Both are held by unique_ptr, so their addresses survive the
  // move of the record into the table, and the pointer given to the world stays good.
  VehicleRecord record;
  record.chassis = chassis;
  record.raycaster = std::make_unique<ChassisRaycaster>(impl_->world, chassisBody);
  record.vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassisBody, record.raycaster.get());
  btRaycastVehicle& vehicle = *record.vehicle;
  // Axis indices for right, up and forward: X, Y and Z. forwardSpeed relies on this when it reads
  // column 2 of the chassis basis.
  vehicle.setCoordinateSystem(0, 1, 2);
  for (int i = 0; i < kWheelCount; ++i) {
    // Order matters: wheels 0 and 1 are added as front wheels (i < 2), 2 and 3 as rear ones.
    const WheelDesc& wheel = desc.wheels[static_cast<std::size_t>(i)];
    // Axle -X: with suspension -Y, Bullet's wheel frame then matches ours (+X right, +Y up, +Z forward).
    btWheelInfo& info = vehicle.addWheel(toBullet(wheel.connectionPoint), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                         wheel.suspensionRestLength, wheel.radius, tuning, i < 2);
    // Bullet's tuning struct has no field for roll influence, so it is set on the wheel after
    // adding it.
    info.m_rollInfluence = desc.rollInfluence;
  }
  // Puts the suspension at its rest length first, as the wheel transforms computed next depend on
  // that length.
  vehicle.resetSuspension();
  for (int i = 0; i < kWheelCount; ++i) vehicle.updateWheelTransform(i, true);
  impl_->world.addVehicle(&vehicle);
  return impl_->vehicles.insert(std::move(record));
}

void PhysicsWorld::destroyVehicle(VehicleHandle vehicle) {
  VehicleRecord* record = impl_->vehicle(vehicle, "destroyVehicle");
  if (!record) return;
  // Copied out because erasing the vehicle destroys the record. The vehicle is taken out of the
  // world and freed before its chassis, since it still points at that body.
  const BodyHandle chassis = record->chassis;
  impl_->world.removeVehicle(record->vehicle.get());
  impl_->vehicles.erase(vehicle);
  impl_->eraseBody(chassis);
}

// Uses the table directly, so asking about a stale handle isn't logged as an error.
bool PhysicsWorld::isValid(VehicleHandle vehicle) const { return impl_->vehicles.find(vehicle) != nullptr; }

BodyHandle PhysicsWorld::chassis(VehicleHandle vehicle) const {
  const VehicleRecord* record = impl_->vehicle(vehicle, "chassis");
  return record ? record->chassis : BodyHandle{};
}

void PhysicsWorld::setMotorTorque(VehicleHandle vehicle, int wheel, float newtonMetres) {
  VehicleRecord* record = impl_->vehicle(vehicle, "setMotorTorque");
  if (!record || !validWheel(wheel, "setMotorTorque")) return;
  // Only stored here, unlike the steering angle, which goes straight to Bullet's vehicle.
  record->motorTorque[static_cast<std::size_t>(wheel)] = newtonMetres;
}

void PhysicsWorld::setBrakeTorque(VehicleHandle vehicle, int wheel, float newtonMetres) {
  VehicleRecord* record = impl_->vehicle(vehicle, "setBrakeTorque");
  if (!record || !validWheel(wheel, "setBrakeTorque")) return;
  // Negative torque becomes 0, and so does NaN, because fmax returns its other argument.
  record->brakeTorque[static_cast<std::size_t>(wheel)] = std::fmax(0.0f, newtonMetres);
}

void PhysicsWorld::setSteerAngle(VehicleHandle vehicle, int wheel, float degrees) {
  VehicleRecord* record = impl_->vehicle(vehicle, "setSteerAngle");
  if (!record || !validWheel(wheel, "setSteerAngle")) return;
  // Bullet wants radians: 90 degrees is passed on as about 1.571.
  record->vehicle->setSteeringValue(glm::radians(degrees), wheel);
}

Pose PhysicsWorld::wheelPose(VehicleHandle vehicle, int wheel) const {
  VehicleRecord* record = impl_->vehicle(vehicle, "wheelPose");
  if (!record || !validWheel(wheel, "wheelPose")) return {};
  // The step computes wheel frames before it moves the suspension; recompute from the current state. Bullet clears
  // the wheel's contact flag while doing so, which is not ours to change here.
  btWheelInfo& info = record->vehicle->getWheelInfo(wheel);
  // isWheelGrounded reads this same flag, so without saving it a pose query would make a standing
  // wheel look airborne.
  const bool inContact = info.m_raycastInfo.m_isInContact;
  record->vehicle->updateWheelTransform(wheel, true);
  info.m_raycastInfo.m_isInContact = inContact;
  const btTransform& transform = info.m_worldTransform;
  return Pose{fromBullet(transform.getOrigin()), fromBullet(transform.getRotation())};
}

bool PhysicsWorld::isWheelGrounded(VehicleHandle vehicle, int wheel) const {
  const VehicleRecord* record = impl_->vehicle(vehicle, "isWheelGrounded");
  if (!record || !validWheel(wheel, "isWheelGrounded")) return false;
  // Reflects the ray cast in the latest step. On a new vehicle it is false until the first step,
  // as createVehicle's updateWheelTransform calls clear it.
  return record->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

float PhysicsWorld::forwardSpeed(VehicleHandle vehicle) const {
  const VehicleRecord* record = impl_->vehicle(vehicle, "forwardSpeed");
  if (!record) return 0.0f;
  const btRigidBody& body = *record->vehicle->getRigidBody();
  // Projects the velocity onto the chassis's forward axis in world space, so sideways sliding
  // doesn't count and reversing gives a negative value. An unrotated car moving at (3, 0, 4)
  // yields 4.
  return body.getLinearVelocity().dot(body.getWorldTransform().getBasis().getColumn(2));
}

}  // namespace engine::physics
