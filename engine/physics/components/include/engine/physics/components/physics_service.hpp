#pragma once
// PhysicsService: the simulation of one World. It owns that world's physics::PhysicsWorld and steps it in the
// fixed-step phase, after the components' onPhysicsStep:
//   1. bodies whose components changed are made (or remade, keeping their velocity) from those components;
//   2. kinematic bodies take their transform's pose as their target, other bodies moved by code are teleported,
//      edited Rigidbody fields are applied, constant forces and wheel torques are set;
//   3. one solver step of the fixed step;
//   4. dynamic bodies' poses are written to their transforms.
//
// One service per World, owned by it: made by whoever runs the world (the host, a test) and destroyed with it:
//   World world;  PhysicsService& physics = world.service<PhysicsService>();
// It adds itself to the world's frame services and removes itself when destroyed; components enabled before it
// existed are taken in. Components find it through of(world); with none they log an error when asked to act.
// Making it also registers the module's component types for scene files.
#include <memory>
#include <optional>

#include "engine/physics/bullet/handle.hpp"
#include "engine/physics/bullet/physics_world.hpp"
#include "engine/physics/bullet/pose.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class CharacterController;
class WheelCollider;

class PhysicsService : public FrameService {
 public:
  // Made by World::service<PhysicsService>(); a service made otherwise is not found by of().
  explicit PhysicsService(World& world);
  ~PhysicsService() override;
  PhysicsService(const PhysicsService&) = delete;
  PhysicsService& operator=(const PhysicsService&) = delete;

  // The service of that world, or nullptr.
  static PhysicsService* of(const World& world);
  // The service of World::current(), or nullptr.
  static PhysicsService* current();

  World& world() const;
  physics::PhysicsWorld& simulation();

  // Rigid bodies (static colliders, vehicle chassis included) and characters in the simulation, after pending
  // component changes are carried out.
  int bodyCount();
  int characterCount() const;
  // The body of an object, or an empty handle when it has none.
  physics::BodyHandle bodyOf(const SceneObject& object);

  void physicsStep(float fixedStep) override;

  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask);

  // --- Used by this module's components ---------------------------------------------------------------------
  // The object's collider, Rigidbody or wheels changed: its body is remade before it is next used.
  void markDirty(SceneObject& object);
  // Applies the object's Rigidbody fields (kinematic, gravity) now, taking the transform's pose first when the
  // body stops being kinematic.
  void applyRigidbodyFields(SceneObject& object);
  void addCharacter(CharacterController& controller);
  void removeCharacter(CharacterController& controller);
  Vec3 moveCharacter(CharacterController& controller, const Vec3& displacement);
  bool characterGrounded(const CharacterController& controller) const;
  // False when the wheel belongs to no assembled car.
  bool wheelPose(const WheelCollider& wheel, physics::Pose& pose);
  bool wheelGrounded(const WheelCollider& wheel);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
