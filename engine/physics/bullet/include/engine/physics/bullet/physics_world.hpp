#pragma once
// The physics world: rigid bodies under gravity, ray casts, capsule characters and ray-cast-wheel cars.
// The runtime steps it at a fixed rate; a rigid-body component pushes kinematic poses in before each step and reads
// dynamic poses back after it. Everything the world owns is reached through handles; raw pointers never leave it.
//
// Errors: a stale or empty handle is a caller bug, reported with log::error and otherwise ignored (getters then
// return zero / identity / false). A description with impossible values is refused: create* logs the reason and
// returns an empty handle. Not thread-safe.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/types.hpp"
#include "engine/physics/bullet/body_desc.hpp"
#include "engine/physics/bullet/character_desc.hpp"
#include "engine/physics/bullet/constant_force.hpp"
#include "engine/physics/bullet/force_mode.hpp"
#include "engine/physics/bullet/handle.hpp"
#include "engine/physics/bullet/pose.hpp"
#include "engine/physics/bullet/ray_hit.hpp"
#include "engine/physics/bullet/vehicle_desc.hpp"

namespace engine::physics {

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Longer rays are shortened to this many metres.
inline constexpr float kMaxRayDistance = 10000.0f;

// What a world reserves up front. Bullet keeps its contacts between pairs of touching objects ("manifolds") and its
// per-pair collision routines in pools made with the world; past a pool's size it takes them from the heap one by
// one, so a full pool is only slower, never wrong. The defaults fit a town level with a few hundred touching pairs
// (Bullet's own reserve, 4,096 of each, takes about 4.4 MB, most of a small game's heap).
struct PhysicsWorldSettings {
  int contactPoolSize = 256;    // manifolds, about 0.9 KB each
  int algorithmPoolSize = 256;  // collision routines, about 0.2 KB each
};

class PhysicsWorld {
 public:
  // Pool sizes below 1 count as 1.
  explicit PhysicsWorld(const PhysicsWorldSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- Simulation ---
  // Advances by exactly one solver step of dt seconds (no sub-steps, no interpolation): constant forces and wheel
  // torques are applied, then bodies move. Forces added with ForceMode::Force/Acceleration act on this step only.
  // dt must be positive and finite; anything else is reported and does nothing.
  void step(float dt);
  // Metres per second squared; default (0, -9.81, 0). Changing it wakes every body.
  Vec3 gravity() const;
  void setGravity(const Vec3& gravity);

  // --- Rigid bodies ---
  BodyHandle createBody(const BodyDesc& desc);
  // Vehicle chassis are destroyed with their vehicle only.
  void destroyBody(BodyHandle body);
  bool isValid(BodyHandle body) const;
  int bodyCount() const;

  // Setting a pose teleports: no velocity results, contacts are not resolved along the way, the body wakes.
  Vec3 position(BodyHandle body) const;
  void setPosition(BodyHandle body, const Vec3& position);
  Quat rotation(BodyHandle body) const;
  void setRotation(BodyHandle body, const Quat& rotation);
  // Metres per second, world axes. Setting velocities only affects dynamic bodies; a kinematic body's velocity
  // is what its targets imply.
  Vec3 linearVelocity(BodyHandle body) const;
  void setLinearVelocity(BodyHandle body, const Vec3& velocity);
  // Degrees per second about each world axis.
  Vec3 angularVelocity(BodyHandle body) const;
  void setAngularVelocity(BodyHandle body, const Vec3& degreesPerSecond);

  float mass(BodyHandle body) const;
  int layer(BodyHandle body) const;
  // True once the body has rested long enough to be taken out of the simulation; any push wakes it.
  bool isSleeping(BodyHandle body) const;

  // Switching either way keeps the current pose (the last kinematic target included, even if no step has consumed
  // it yet) and leaves the body at rest: no velocity carried over, no pending force. A body made dynamic with mass 0
  // becomes static.
  void setKinematic(BodyHandle body, bool kinematic);
  bool isKinematic(BodyHandle body) const;
  // Where a kinematic body should be after the next step; the step gives it the velocity to get there, so it
  // pushes dynamic bodies out of its way. Returns false (and does nothing) if the body is not kinematic.
  bool setKinematicTarget(BodyHandle body, const Vec3& position, const Quat& rotation);

  void setUseGravity(BodyHandle body, bool useGravity);
  bool usesGravity(BodyHandle body) const;

  // Forces only move dynamic bodies; on static and kinematic ones they are ignored. The body wakes.
  void addForce(BodyHandle body, const Vec3& force, ForceMode mode = ForceMode::Force);
  // As addForce, with the vector given in the body's own axes.
  void addRelativeForce(BodyHandle body, const Vec3& force, ForceMode mode = ForceMode::Force);
  // Applied on every step from now on, as ForceMode::Force; ConstantForce{} turns it off.
  void setConstantForce(BodyHandle body, const ConstantForce& constantForce);
  ConstantForce constantForce(BodyHandle body) const;

  // Pairs of objects whose contacts the world keeps now (touching, or with overlapping bounds).
  int contactPairCount() const;

  // --- Queries ---
  // Nearest body or character along the ray within maxDistance whose layer is in layerMask (bit n = layer n).
  // direction need not be unit length but must not be zero. A ray starting inside a collider does not hit it.
  std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kMaxRayDistance,
                                std::uint32_t layerMask = kAllLayers) const;

  // --- Characters ---
  // An upright capsule that bodies collide with but never push; it moves only through move() and setPosition().
  CharacterHandle createCharacter(const CharacterDesc& desc);
  void destroyCharacter(CharacterHandle character);
  bool isValid(CharacterHandle character) const;
  // Moves now by up to displacement, sliding along what it meets. Gravity is the caller's: add it to the
  // displacement. While walking it climbs ledges up to the step offset and ground up to the slope limit; steeper
  // ground stops it, and falling onto steep ground slides it down. Returns the displacement actually made.
  Vec3 move(CharacterHandle character, const Vec3& displacement);
  // Whether walkable ground was under the capsule after the last move (within twice the skin width).
  bool isGrounded(CharacterHandle character) const;
  // Centre of the capsule.
  Vec3 position(CharacterHandle character) const;
  // Teleports without collision; the grounded state is refreshed.
  void setPosition(CharacterHandle character, const Vec3& position);

  // --- Vehicles ---
  VehicleHandle createVehicle(const VehicleDesc& desc);
  void destroyVehicle(VehicleHandle vehicle);
  bool isValid(VehicleHandle vehicle) const;
  // The chassis body: read its pose and velocity, or teleport it, through the body calls. The wheels push the
  // chassis after it has moved in a step, so a car standing still reads about g * dt of upward velocity between
  // steps (the next step's gravity cancels it); use forwardSpeed for driving logic.
  BodyHandle chassis(VehicleHandle vehicle) const;
  // Per wheel (kFrontLeft .. kRearRight). Torques are newton-metres at the axle and act from the next step on.
  // Positive motor torque drives forward (+Z of the chassis). A braked wheel (brake torque > 0) ignores its motor
  // torque, so release the brake to drive.
  void setMotorTorque(VehicleHandle vehicle, int wheel, float newtonMetres);
  void setBrakeTorque(VehicleHandle vehicle, int wheel, float newtonMetres);
  // Degrees about the chassis up axis; positive turns the wheel towards +X (right).
  void setSteerAngle(VehicleHandle vehicle, int wheel, float degrees);
  // World pose of the wheel's centre: identity rotation (relative to the chassis) for a straight wheel at rest;
  // it includes suspension travel, steering and spin.
  Pose wheelPose(VehicleHandle vehicle, int wheel) const;
  bool isWheelGrounded(VehicleHandle vehicle, int wheel) const;
  // Metres per second along the chassis' forward axis (negative when reversing).
  float forwardSpeed(VehicleHandle vehicle) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
