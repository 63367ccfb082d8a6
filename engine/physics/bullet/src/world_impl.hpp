#pragma once
// What PhysicsWorld holds, shared by the sources that implement its parts (bodies, characters, vehicles).
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/slot_table.hpp"
#include "engine/physics/bullet/physics_world.hpp"

namespace engine::physics {

// Stored in btCollisionObject::userIndex2 so a ray hit can tell what it met; userIndex holds the slot index.
enum ObjectKind : int { kForeignObject = 0, kBodyObject = 1, kCharacterObject = 2 };

inline int layerBit(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }

struct BodyRecord {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
  float mass = 0.0f;
  bool kinematic = false;
  bool useGravity = true;
  int layer = 0;
  bool isChassis = false;
  ConstantForce constantForce;
};

struct CharacterRecord {
  std::unique_ptr<btCapsuleShape> shape;
  std::unique_ptr<btCollisionObject> object;
  CharacterDesc desc;
  float minGroundUpDot = 0.0f;  // cos(slope limit)
  bool grounded = false;
};

// Wheel rays that never see the car's own chassis, nor anything that is not a solid rigid body.
class ChassisRaycaster : public btVehicleRaycaster {
 public:
  ChassisRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
};

struct VehicleRecord {
  BodyHandle chassis;
  std::unique_ptr<ChassisRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::array<float, kWheelCount> motorTorque{};
  std::array<float, kWheelCount> brakeTorque{};
};

// Bodies go into the broadphase with their layer as group and every layer as mask, which also pairs static and
// kinematic objects with each other (Bullet's own filter groups would keep them apart). Such a pair can never
// respond, yet it would hold a manifold and have its contacts computed every step: a town's buildings touching the
// ground and each other, and every character against them, came to about 20 pairs per object.
class MovingPairsOnly : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
      return false;
    }
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    return !objectA->isStaticOrKinematicObject() || !objectB->isStaticOrKinematicObject();
  }
};

struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsWorldSettings& settings);
  ~Impl();

  // Resolve a handle, reporting a stale or empty one as the caller bug it is.
  BodyRecord* body(BodyHandle handle, std::string_view call);
  CharacterRecord* character(CharacterHandle handle, std::string_view call);
  VehicleRecord* vehicle(VehicleHandle handle, std::string_view call);

  // Broadphase bounds lag one step behind integration; queries refresh them first.
  void refreshBounds();
  void applyStepForces(float dt);
  void eraseBody(BodyHandle handle);
  // Re-registers a body after a change of kind (static / kinematic / dynamic), which Bullet needs.
  void readdBody(BodyRecord& record);

  // Characters (character.cpp).
  bool probeGround(const CharacterRecord& record) const;
  Vec3 moveCharacter(CharacterRecord& record, const Vec3& displacement);
  void placeCharacter(CharacterRecord& record, const btVector3& position);

  btDefaultCollisionConfiguration configuration;  // owns the pools PhysicsWorldSettings sizes
  btCollisionDispatcher dispatcher{&configuration};
  MovingPairsOnly pairFilter;  // outlives the broadphase that calls it
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  SlotTable<BodyRecord, BodyTag> bodies;
  SlotTable<CharacterRecord, CharacterTag> characters;
  SlotTable<VehicleRecord, VehicleTag> vehicles;
  bool boundsStale = false;
};

}  // namespace engine::physics
