/*
 * Mirrors state between scene components and the solver through one record per simulated object,
 * keyed by instance id. Changed components only queue their object; flush later turns the queue
 * into made, remade or removed bodies, before a step, a ray cast or a lookup relies on them. A
 * step then runs pushIn over the bodies, the solver, and pullOut over the bodies. The pose stored
 * in each record tells a move made by code from one written by the solver, so whoever changes
 * either side must refresh it. Characters sit in a separate table and move at once when asked,
 * outside the step.
 */
#include "engine/physics/components/physics_service.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "body_builder.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/components/character_controller.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/constant_force.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/components/wheel_collider.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

using physics_components_detail::BodyPlan;

struct PhysicsService::Impl {
  // The Refs can come back null, so get() is tested before use. kinematic and useGravity hold what
  // the simulation was last told, not what the Rigidbody says now; applyFields acts on the
  // difference.
  struct BodyRecord {
    Ref<SceneObject> object;
    physics::BodyHandle body;
    physics::VehicleHandle vehicle;  // set for a car; body is then its chassis
    Ref<Rigidbody> rigidbody;
    Ref<Collider> collider;
    std::array<Ref<WheelCollider>, physics::kWheelCount> wheels;  // in the simulation's wheel order
    // What the body was built with. Pose conversions use its offset too, so they fit the body as
    // it stands even if the collider was edited since.
    BodyPlan::Signature signature;
    bool dynamic = false;  // has a Rigidbody
    bool kinematic = false;
    bool useGravity = true;
    bool constantForceSet = false;
    // The transform's pose when body and transform last agreed: a different pose means code moved the object.
    Vec3 lastPosition{0.0f};
    Quat lastRotation = identityQuat();
  };
  struct CharacterRecord {
    Ref<CharacterController> controller;
    physics::CharacterHandle handle;
    // Position only: moveCharacter compares nothing else to notice that code moved the object.
    Vec3 lastPosition{0.0f};
  };

  explicit Impl(World& w) : world(w) {}

  World& world;
  physics::PhysicsWorld simulation;
  // By instance id: creation order, so every walk over the bodies is deterministic.
  std::map<std::uint64_t, BodyRecord> bodies;
  // Handle index to instance id, to lead a ray hit back to its record. For a car this is the
  // chassis body's index.
  std::unordered_map<std::uint32_t, std::uint64_t> bodyBySlot;
  std::map<std::uint64_t, CharacterRecord> characters;
  std::unordered_map<std::uint32_t, std::uint64_t> characterBySlot;
  // The id is kept beside the Ref because a destroyed object can no longer supply it, yet its body
  // must still be found and removed.
  std::vector<std::pair<std::uint64_t, Ref<SceneObject>>> dirty;
  std::unordered_set<std::uint64_t> dirtyIds;

  // The queue is moved out before it is walked, so an object marked during a rebuild lands in a
  // fresh queue and is handled by the next round instead of growing the vector under the loop.
  void flush() {
    while (!dirty.empty()) {
      auto pending = std::move(dirty);
      // A moved-from vector has no guaranteed content, hence the clear. dirtyIds must be emptied
      // along with it, or later marks of the same objects would be dropped as duplicates.
      dirty.clear();
      dirtyIds.clear();
      for (auto& [id, object] : pending) rebuild(id, object.get());
    }
  }

  // A car goes through its vehicle handle alone; its chassis is not destroyed a second time. The
  // record stays in the map, so the caller has to erase it.
  void destroyBody(BodyRecord& record) {
    if (record.vehicle) {
      simulation.destroyVehicle(record.vehicle);
    } else if (record.body) {
      simulation.destroyBody(record.body);
    }
    // Needs the index, so it must come before the handle is reset.
    bodyBySlot.erase(record.body.index);
    record.body = {};
    record.vehicle = {};
  }

  void removeBody(std::uint64_t id) {
    auto it = bodies.find(id);
    if (it == bodies.end()) return;
    destroyBody(it->second);
    bodies.erase(it);
  }

  static bool canBeCar(const BodyPlan& plan) {
    return plan.rigidbody && !plan.rigidbody->isKinematic && plan.wheels.size() == physics::kWheelCount &&
           plan.desc.shape.kind == physics::ShapeKind::Box;
  }

  // Brings the record in line with the object's present components: removes, keeps or replaces the
  // body. The id is passed separately because object is null once the object is gone.
  void rebuild(std::uint64_t id, SceneObject* object) {
    BodyPlan plan;
    if (!object || !object->activeInHierarchy() || !physics_components_detail::planBody(*object, plan)) {
      removeBody(id);
      return;
    }
    // The count excludes the collider in use: with three colliders extraColliders is 2 and the
    // message says 3.
    if (plan.extraColliders > 0) {
      log::warning("Physics: " + object->describe() + " has " + std::to_string(plan.extraColliders + 1) +
                   " colliders; only the first is simulated");
    }
    const bool car = canBeCar(plan);
    if (plan.rigidbody && !plan.wheels.empty() && !car) {
      log::warning("Physics: " + object->describe() + " has " + std::to_string(plan.wheels.size()) +
                   " wheels; a car needs exactly 4, a dynamic Rigidbody and a BoxCollider, so it moves as a box");
    }

    auto found = bodies.find(id);
    if (found != bodies.end()) {
      BodyRecord& old = found->second;
      bool sameKind = car == static_cast<bool>(old.vehicle);
      // A car stays the same car only with the same wheel components. They are compared as a set,
      // because old.wheels is in the simulation's order and plan.wheels in the order they were
      // gathered.
      if (sameKind && car) {
        for (WheelCollider* wheel : plan.wheels) {
          sameKind = sameKind && std::any_of(old.wheels.begin(), old.wheels.end(),
                                             [&](const Ref<WheelCollider>& known) { return known.get() == wheel; });
        }
      }
      // Pose, isKinematic and useGravity are not part of the signature; pushIn and applyFields
      // carry those over without a remake. The references are still renewed, since an equal
      // component may have replaced the old one.
      if (sameKind && old.signature == plan.signature() && old.dynamic == (plan.rigidbody != nullptr)) {
        old.rigidbody = plan.rigidbody;
        old.collider = plan.collider;
        return;  // the same body: nothing to remake
      }
    }

    Vec3 velocity{0.0f}, spin{0.0f};
    bool carryVelocity = false;
    if (found != bodies.end()) {
      BodyRecord& old = found->second;
      // Velocity passes on only if the solver moved the old body and will move the new one. A
      // falling crate whose mass goes from 1 to 2 keeps falling at its speed; a static collider
      // that gains a Rigidbody starts at rest.
      carryVelocity = old.dynamic && !old.kinematic && plan.rigidbody && !plan.desc.kinematic;
      if (carryVelocity) {
        velocity = simulation.linearVelocity(old.body);
        spin = simulation.angularVelocity(old.body);
      }
      // The velocities above have to be read before this, while the old handle is still valid.
      destroyBody(old);
      bodies.erase(found);
    }

    BodyRecord record;
    record.object = object;
    record.rigidbody = plan.rigidbody;
    record.collider = plan.collider;
    record.signature = plan.signature();
    record.dynamic = plan.rigidbody != nullptr;
    record.kinematic = plan.desc.kinematic;
    record.useGravity = plan.desc.useGravity;
    if (car) {
      // carDescription also fills record.wheels, so index i there and wheel i in the simulation
      // are the same wheel.
      record.vehicle = simulation.createVehicle(carDescription(plan, record.wheels));
      record.body = record.vehicle ? simulation.chassis(record.vehicle) : physics::BodyHandle{};
    } else {
      record.body = simulation.createBody(plan.desc);
    }
    // Covers a refused vehicle as well, which leaves body empty. No record is stored, so later
    // steps pass the object by until it is marked dirty again.
    if (!record.body) {
      log::error("Physics: the body of " + object->describe() + " was refused (see the previous message)");
      return;
    }
    if (carryVelocity) {
      simulation.setLinearVelocity(record.body, velocity);
      simulation.setAngularVelocity(record.body, spin);
    }
    // The body was just made from this pose. Without storing it, the next pushIn would take the
    // object for one moved by code.
    record.lastPosition = object->transform().position();
    record.lastRotation = object->transform().rotation();
    bodyBySlot[record.body.index] = id;
    bodies.emplace(id, std::move(record));
  }

  // Wheels sorted into the simulation's order: the two ahead of the centre are the front pair, left (-X) first.
  static physics::VehicleDesc carDescription(const BodyPlan& plan,
                                             std::array<Ref<WheelCollider>, physics::kWheelCount>& order) {
    // Reads kWheelCount entries of plan.wheels without a bounds check; canBeCar must have
    // confirmed the count first.
    physics::VehicleDesc desc;
    desc.chassis = plan.desc;
    const Quat inverse = glm::inverse(plan.desc.rotation);
    std::array<std::pair<Vec3, WheelCollider*>, physics::kWheelCount> local{};
    for (std::size_t i = 0; i < local.size(); ++i) {
      WheelCollider* wheel = plan.wheels[i];
      // Measured from the shape's centre, not the object's origin, and turned into the chassis
      // axes, so the layout does not depend on where the car stands or faces.
      local[i] = {inverse * (wheel->transform().position() - plan.desc.position), wheel};
    }
    // Descending z puts the front pair first, then x orders each pair. Wheels at (x, z) of (0.8,
    // 1.2), (-0.8, -1.2), (-0.8, 1.2) and (0.8, -1.2) end up front left, front right, rear left,
    // rear right.
    std::sort(local.begin(), local.end(), [](const auto& a, const auto& b) { return a.first.z > b.first.z; });
    for (std::size_t pair = 0; pair < 2; ++pair) {
      auto& a = local[pair * 2];
      auto& b = local[pair * 2 + 1];
      if (b.first.x < a.first.x) std::swap(a, b);
    }
    for (std::size_t i = 0; i < local.size(); ++i) {
      WheelCollider& wheel = *local[i].second;
      // Authored values are kept in range: a radius of 0 becomes 0.01 and a negative suspension
      // distance becomes 0.
      desc.wheels[i] = physics::WheelDesc{.connectionPoint = local[i].first,
                                          .radius = std::max(wheel.radius, 0.01f),
                                          .suspensionRestLength = std::max(wheel.suspensionDistance, 0.0f)};
      order[i] = &wheel;
    }
    return desc;
  }

  void applyFields(BodyRecord& record) {
    Rigidbody* rigidbody = record.rigidbody.get();
    SceneObject* object = record.object.get();
    if (!rigidbody || !object || record.vehicle) return;
    if (rigidbody->isKinematic != record.kinematic) {
      // Must precede the switch. If the last step left the body at x = 2 and a tween has since put
      // the object at 2.5, the body is released from 2.5.
      if (!rigidbody->isKinematic) teleport(record, *object);  // the pose a tween gave it this frame counts
      simulation.setKinematic(record.body, rigidbody->isKinematic);
      record.kinematic = rigidbody->isKinematic;
    }
    if (rigidbody->useGravity != record.useGravity) {
      simulation.setUseGravity(record.body, rigidbody->useGravity);
      record.useGravity = rigidbody->useGravity;
    }
  }

  // Places the body at the object's present pose, converted to the shape's centre, and stores that
  // pose so the next pushIn sees no move.
  void teleport(BodyRecord& record, SceneObject& object) {
    Vec3 position;
    Quat rotation;
    physics_components_detail::shapePoseOf(object.transform(), record.signature.offset, position, rotation);
    simulation.setPosition(record.body, position);
    simulation.setRotation(record.body, rotation);
    record.lastPosition = object.transform().position();
    record.lastRotation = object.transform().rotation();
  }

  void pushIn(std::uint64_t id, BodyRecord& record) {
    SceneObject* object = record.object.get();
    if (!object) return;
    BodyPlan plan;
    // Comparing signatures every step catches plain field edits, which mark nothing dirty. Wheels
    // are not gathered, as the signature ignores them.
    if (physics_components_detail::planBody(*object, plan, false) && plan.signature() != record.signature) {
      rebuild(id, object);  // a field or the scale changed
      // rebuild erases the entry that record refers to, so record must not be touched from here
      // on. The lookup finds the replacement, if there is one, and it still gets its inputs for
      // this step.
      auto rebuilt = bodies.find(id);
      if (rebuilt != bodies.end()) pushIn(id, rebuilt->second);
      return;
    }
    // Comes before the branch below so that a changed isKinematic already decides how this step
    // treats the pose.
    applyFields(record);
    const Transform& transform = object->transform();
    if (record.kinematic) {
      Vec3 position;
      Quat rotation;
      physics_components_detail::shapePoseOf(transform, record.signature.offset, position, rotation);
      simulation.setKinematicTarget(record.body, position, rotation);
      record.lastPosition = transform.position();
      record.lastRotation = transform.rotation();
    } else if (transform.position() != record.lastPosition || transform.rotation() != record.lastRotation) {
      // Static colliders take this path too when their object is moved.
      teleport(record, *object);
    }
    if (record.dynamic) {
      // A force once set stays in the simulation, so constantForceSet makes sure it is cleared a
      // single time after the component is disabled or removed.
      const ConstantForce* force = object->getComponent<ConstantForce>();
      if (force && force->isActiveAndEnabled()) {
        simulation.setConstantForce(record.body, {force->force, force->relativeForce});
        record.constantForceSet = true;
      } else if (record.constantForceSet) {
        simulation.setConstantForce(record.body, {});
        record.constantForceSet = false;
      }
    }
    if (record.vehicle) {
      for (int i = 0; i < physics::kWheelCount; ++i) {
        const WheelCollider* wheel = record.wheels[static_cast<std::size_t>(i)].get();
        if (!wheel) continue;
        // A disabled wheel is sent zeros, otherwise it would go on driving, braking or steering
        // with its last values.
        const bool active = wheel->isActiveAndEnabled();
        simulation.setMotorTorque(record.vehicle, i, active ? wheel->motorTorque : 0.0f);
        simulation.setBrakeTorque(record.vehicle, i, active ? wheel->brakeTorque : 0.0f);
        simulation.setSteerAngle(record.vehicle, i, active ? wheel->steerAngle : 0.0f);
      }
    }
  }

  // Static and kinematic bodies are skipped, since their transforms own the pose. With an
  // unrotated body centred at y = 3 and an offset of (0, 1, 0), the object is placed at y = 2.
  void pullOut(BodyRecord& record) {
    SceneObject* object = record.object.get();
    if (!object || !record.dynamic || record.kinematic) return;
    const Quat rotation = simulation.rotation(record.body);
    const Vec3 position = physics_components_detail::objectPositionOf(simulation.position(record.body), rotation,
                                                                      record.signature.offset);
    Transform& transform = object->transform();
    transform.setPositionAndRotation(position, rotation);
    // Read back from the transform instead of copied from the values above: pushIn compares
    // exactly, so any rounding on the way would look like a move by code and cause a teleport.
    record.lastPosition = transform.position();
    record.lastRotation = transform.rotation();
  }

  // Carries out pending changes first, so the result can be null for an object that has just lost
  // its body. The pointer is good only until that object's body is next rebuilt or removed.
  BodyRecord* recordOf(const SceneObject& object) {
    flush();
    auto it = bodies.find(object.instanceId());
    return it == bodies.end() ? nullptr : &it->second;
  }

  // Goes from the wheel up to its Rigidbody and then matches the wheel by identity. index is
  // written only on success; a wheel added after assembly gives nullptr until the car is remade
  // with it.
  BodyRecord* carOf(const WheelCollider& wheel, int& index) {
    flush();
    const Rigidbody* owner = wheel.getComponentInParent<Rigidbody>();
    if (!owner) return nullptr;
    auto it = bodies.find(owner->sceneObject().instanceId());
    if (it == bodies.end() || !it->second.vehicle) return nullptr;
    for (int i = 0; i < physics::kWheelCount; ++i) {
      if (it->second.wheels[static_cast<std::size_t>(i)].get() == &wheel) {
        index = i;
        return &it->second;
      }
    }
    return nullptr;
  }
};

// Existing bodies are only queued here and are made by the first flush, while existing characters
// are created at once.
PhysicsService::PhysicsService(World& world) : impl_(std::make_unique<Impl>(world)) {
  world.addService(this);
  // Components enabled before the service existed.
  for (Collider* c : world.findObjectsOfType<Collider>()) {
    if (c->isActiveAndEnabled()) markDirty(c->sceneObject());
  }
  for (Rigidbody* r : world.findObjectsOfType<Rigidbody>()) {
    // Needed for a Rigidbody without a collider. An object that has both was queued by the loop
    // above, and markDirty ignores the second mark.
    if (r->isActiveAndEnabled()) markDirty(r->sceneObject());
  }
  for (CharacterController* c : world.findObjectsOfType<CharacterController>()) {
    if (c->isActiveAndEnabled()) addCharacter(*c);
  }
}

// Runs before impl_ is released, so the world is still reachable and the service is off its list
// before the simulation goes.
PhysicsService::~PhysicsService() { impl_->world.removeService(this); }

PhysicsService* PhysicsService::of(const World& world) { return world.findService<PhysicsService>(); }

PhysicsService* PhysicsService::current() {
  World* world = World::current();
  return world ? of(*world) : nullptr;
}

World& PhysicsService::world() const { return impl_->world; }
physics::PhysicsWorld& PhysicsService::simulation() { return impl_->simulation; }

int PhysicsService::bodyCount() {
  impl_->flush();
  return impl_->simulation.bodyCount();
}

// Needs no flush, because characters are added and removed directly and never queued.
int PhysicsService::characterCount() const { return static_cast<int>(impl_->characters.size()); }

physics::BodyHandle PhysicsService::bodyOf(const SceneObject& object) {
  Impl::BodyRecord* record = impl_->recordOf(object);
  return record ? record->body : physics::BodyHandle{};
}

void PhysicsService::physicsStep(float fixedStep) {
  impl_->flush();
  // Ids first: a rebuild inside pushIn replaces its own entry.
  std::vector<std::uint64_t> ids;
  ids.reserve(impl_->bodies.size());
  for (const auto& entry : impl_->bodies) ids.push_back(entry.first);
  for (std::uint64_t id : ids) {
    // Looked up afresh for each id, so no iterator is held across a rebuild that erases and
    // inserts.
    auto it = impl_->bodies.find(id);
    if (it != impl_->bodies.end()) impl_->pushIn(id, it->second);
  }
  impl_->simulation.step(fixedStep);
  for (auto& entry : impl_->bodies) impl_->pullOut(entry.second);
}

std::optional<RaycastHit> PhysicsService::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  int layerMask) {
  // Takes in colliders enabled or disabled just before the cast. It does not push poses: an object
  // moved by code since the last step is still hit where its body was.
  impl_->flush();
  // Written as a negation so that NaN is turned away together with negative distances. An infinite
  // distance passes and is cut to kMaxRayDistance.
  if (!(maxDistance >= 0.0f)) return std::nullopt;
  const float distance = std::min(maxDistance, physics::kMaxRayDistance);
  // The cast keeps the bit pattern, so a mask of -1 becomes 32 set bits.
  const auto found = impl_->simulation.raycast(origin, direction, distance, static_cast<std::uint32_t>(layerMask));
  if (!found) return std::nullopt;
  RaycastHit hit{.point = found->point, .normal = found->normal, .distance = found->distance};
  if (found->body) {
    // A body created directly through simulation() has no entry here, and the cast then returns
    // nothing.
    auto slot = impl_->bodyBySlot.find(found->body.index);
    if (slot == impl_->bodyBySlot.end()) return std::nullopt;
    const Impl::BodyRecord& record = impl_->bodies.at(slot->second);
    hit.object = record.object;
    hit.collider = record.collider;
    hit.rigidbody = record.rigidbody;
  } else {
    auto slot = impl_->characterBySlot.find(found->character.index);
    if (slot == impl_->characterBySlot.end()) return std::nullopt;
    const Impl::CharacterRecord& record = impl_->characters.at(slot->second);
    hit.characterController = record.controller;
    if (CharacterController* controller = record.controller.get()) hit.object = &controller->sceneObject();
  }
  return hit;
}

void PhysicsService::markDirty(SceneObject& object) {
  // Only the first mark since the last flush is queued, so enabling a collider and a Rigidbody
  // together leads to one rebuild.
  if (impl_->dirtyIds.insert(object.instanceId()).second) impl_->dirty.emplace_back(object.instanceId(), &object);
}

void PhysicsService::applyRigidbodyFields(SceneObject& object) {
  // recordOf flushes first, so a body still waiting to be made exists by the time the fields are
  // compared.
  if (Impl::BodyRecord* record = impl_->recordOf(object)) impl_->applyFields(*record);
}

void PhysicsService::addCharacter(CharacterController& controller) {
  const std::uint64_t id = controller.instanceId();
  // A second add of the same controller keeps the existing character. The key is the controller's
  // own id, not its object's.
  if (impl_->characters.count(id)) return;
  const Transform& transform = controller.transform();
  // center is added in world axes, without the object's rotation or scale, and moveCharacter takes
  // it off the same way. The layer is clamped, so -1 becomes 0.
  physics::CharacterDesc desc{.position = transform.position() + controller.center,
                              .radius = controller.radius,
                              .height = controller.height,
                              .slopeLimit = controller.slopeLimit,
                              .stepOffset = controller.stepOffset,
                              .skinWidth = controller.skinWidth,
                              .layer = std::clamp(controller.sceneObject().layer(), 0, physics::kLayerCount - 1)};
  const physics::CharacterHandle handle = impl_->simulation.createCharacter(desc);
  if (!handle) {
    log::error("Physics: the CharacterController of " + controller.sceneObject().describe() +
               " was refused (see the previous message)");
    return;
  }
  impl_->characters.emplace(id, Impl::CharacterRecord{&controller, handle, transform.position()});
  impl_->characterBySlot[handle.index] = id;
}

void PhysicsService::removeCharacter(CharacterController& controller) {
  auto it = impl_->characters.find(controller.instanceId());
  if (it == impl_->characters.end()) return;
  impl_->simulation.destroyCharacter(it->second.handle);
  impl_->characterBySlot.erase(it->second.handle.index);
  impl_->characters.erase(it);
}

// Acts at once on the simulation and returns the distance actually covered, or zero for a
// controller with no character.
Vec3 PhysicsService::moveCharacter(CharacterController& controller, const Vec3& displacement) {
  auto it = impl_->characters.find(controller.instanceId());
  if (it == impl_->characters.end()) return Vec3(0.0f);
  Impl::CharacterRecord& record = it->second;
  Transform& transform = controller.transform();
  if (transform.position() != record.lastPosition) {
    // Without this the move would start from the character's old place and undo what code did to
    // the transform.
    impl_->simulation.setPosition(record.handle, transform.position() + controller.center);
  }
  const Vec3 moved = impl_->simulation.move(record.handle, displacement);
  transform.setPosition(impl_->simulation.position(record.handle) - controller.center);
  record.lastPosition = transform.position();
  const float frameTime = Time::frameTime();
  // Based on the movement achieved, not the one asked for: 0.1 m in a 0.02 s frame gives 5 m/s,
  // and a fully blocked move gives 0. With several moves in a frame the last one counts. A zero
  // frame time yields zero instead of a division by zero.
  controller.velocity_ = frameTime > 0.0f ? moved / frameTime : Vec3(0.0f);
  return moved;
}

bool PhysicsService::characterGrounded(const CharacterController& controller) const {
  auto it = impl_->characters.find(controller.instanceId());
  return it != impl_->characters.end() && impl_->simulation.isGrounded(it->second.handle);
}

// pose is left untouched when false is returned, so the caller must supply its own fallback.
bool PhysicsService::wheelPose(const WheelCollider& wheel, physics::Pose& pose) {
  int index = 0;
  Impl::BodyRecord* car = impl_->carOf(wheel, index);
  if (!car) return false;
  pose = impl_->simulation.wheelPose(car->vehicle, index);
  return true;
}

bool PhysicsService::wheelGrounded(const WheelCollider& wheel) {
  int index = 0;
  Impl::BodyRecord* car = impl_->carOf(wheel, index);
  return car && impl_->simulation.isWheelGrounded(car->vehicle, index);
}

}  // namespace engine
