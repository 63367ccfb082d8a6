// Capsule characters: swept collide-and-slide, stepping over ledges, ground detection by a short downward sweep.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "convert.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/bullet/physics_world.hpp"
#include "precise_ray.hpp"
#include "world_impl.hpp"

namespace engine::physics {

namespace {

const btVector3 kUp(0.0f, 1.0f, 0.0f);
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kMinMove = 1e-5f;
// Surfaces the motion leaves or runs parallel to (within this cosine) are not in the way.
constexpr float kParallel = 1e-3f;
constexpr float kPenetrationTolerance = 1e-3f;
// How far inside a contact, and from how high, the ground under an edge contact is looked at.
constexpr float kEdgeProbeInset = 0.02f;
constexpr float kEdgeProbeHeight = 0.05f;

struct SweepHit {
  float fraction = 1.0f;
  btVector3 normal{0.0f, 1.0f, 0.0f};
  btVector3 point{0.0f, 0.0f, 0.0f};
};

// Every surface in the way of a sweep, ignoring the character itself and surfaces it is moving away from (such as
// the ground while walking), so a capsule resting on or sliding along something is not stopped by it. All hits,
// not just the nearest: in a corner the nearest may be a wall while the floor is a hair farther.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to)
      : self_(self), direction_((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self_ && ConvexResultCallback::needsCollision(proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const btCollisionObject* other = result.m_hitCollisionObject;
    if (other == self_ || !other->hasContactResponse()) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace ? result.m_hitNormalLocal : other->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(direction_) > -kParallel) return m_closestHitFraction;
    // Bullet names it local, but for sweeps the hit point is in world space.
    hits.push_back(SweepHit{result.m_hitFraction, normal.normalized(), result.m_hitPointLocal});
    return m_closestHitFraction;  // Stays 1: keep reporting farther hits too.
  }

  std::vector<SweepHit> hits;

 private:
  const btCollisionObject* self_;
  btVector3 direction_;
};

// The deepest penetration of the capsule into anything solid, as the push that would undo it.
class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
 public:
  explicit PenetrationCallback(const btCollisionObject* self) : self_(self) {}

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    const bool selfIsA = a->getCollisionObject() == self_;
    const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
    const float depth = -point.getDistance();
    if (!other->hasContactResponse() || depth <= deepest) return 0.0f;
    deepest = depth;
    // The normal points from b towards a.
    push = (selfIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB) * depth;
    return 0.0f;
  }

  float deepest = 0.0f;
  btVector3 push{0.0f, 0.0f, 0.0f};

 private:
  const btCollisionObject* self_;
};

// Solid things other than the character itself.
class OthersRayCallback : public PreciseRayCallback {
 public:
  OthersRayCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to)
      : PreciseRayCallback(from, to), self_(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != self_ && object->hasContactResponse() && PreciseRayCallback::needsCollision(proxy);
  }

 private:
  const btCollisionObject* self_;
};

enum class SlideMode { Horizontal, Up, Down };

struct SlideResult {
  btVector3 position;
  bool landed = false;    // Down: stopped on walkable ground.
  bool hitSteep = false;  // Down: met ground it cannot stand on (too steep, or an edge too high to step onto).
};

class Mover {
 public:
  Mover(const btCollisionWorld& world, const CharacterRecord& record) : world_(world), record_(record) {}

  // Hits nearest first.
  std::vector<SweepHit> sweepAll(const btVector3& from, const btVector3& to) const {
    if ((to - from).length2() < kMinMove * kMinMove) return {};
    SweepCallback callback(record_.object.get(), from, to);
    world_.convexSweepTest(record_.shape.get(), btTransform(btQuaternion::getIdentity(), from),
                           btTransform(btQuaternion::getIdentity(), to), callback);
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const SweepHit& a, const SweepHit& b) { return a.fraction < b.fraction; });
    return std::move(callback.hits);
  }

  bool walkable(const btVector3& normal) const { return normal.dot(kUp) >= record_.minGroundUpDot; }

  // Whether the capsule, centred at centre, can stand on what the sweep hit. On the edge of a ledge (climbing onto
  // it, or about to walk off it) the rounded bottom touches the edge, where the contact normal leans sideways
  // although the ground on one side is flat: so for a steep contact, look at the surface just beside it on both
  // sides. On a real slope both sides are the slope.
  bool supports(const SweepHit& hit, const btVector3& centre) const {
    if (walkable(hit.normal)) return true;
    btVector3 inward = centre - hit.point;
    inward.setY(0.0f);
    if (inward.length2() < 1e-10f) return false;
    inward.normalize();
    return walkableBelow(hit.point + inward * kEdgeProbeInset) || walkableBelow(hit.point - inward * kEdgeProbeInset);
  }

  // Whether any hit within reach metres of the sweep (of length metres) can carry the capsule, centred at centre.
  bool anySupport(const std::vector<SweepHit>& hits, float reach, float length, const btVector3& centre,
                  float climbLimit) const {
    for (const SweepHit& hit : hits) {
      if (hit.fraction * length > reach) break;
      if (hit.point.y() <= climbLimit && supports(hit, centre)) return true;
    }
    return false;
  }

  bool walkableBelow(const btVector3& point) const {
    const btVector3 from = point + kUp * kEdgeProbeHeight;
    const btVector3 to = point - kUp * kEdgeProbeHeight;
    OthersRayCallback callback(record_.object.get(), from, to);
    world_.rayTest(from, to, callback);
    return callback.hasHit() && walkable(callback.m_hitNormalWorld.normalized());
  }

  // climbLimit: world height above which a contact is a wall however it leans, and no ground to land on.
  SlideResult slide(btVector3 position, btVector3 motion, SlideMode mode,
                    float climbLimit = std::numeric_limits<float>::infinity()) const {
    SlideResult result;
    const float skin = record_.desc.skinWidth;
    for (int i = 0; i < kSlideIterations; ++i) {
      const float length = motion.length();
      if (length < kMinMove) break;
      const std::vector<SweepHit> hits = sweepAll(position, position + motion);
      if (hits.empty()) {
        position += motion;
        break;
      }
      const SweepHit& hit = hits.front();
      const float travel = std::max(0.0f, hit.fraction * length - skin);
      position += motion * (travel / length);
      btVector3 remaining = motion * (1.0f - travel / length);
      btVector3 normal = hit.normal;
      if (mode == SlideMode::Up) break;  // A ceiling ends the rise.
      if (mode == SlideMode::Down) {
        if (anySupport(hits, hit.fraction * length + skin, length, position, climbLimit)) {
          result.landed = true;
          break;
        }
        result.hitSteep = true;  // Slide down along it.
      } else if (!walkable(normal) || hit.point.y() > climbLimit) {
        // Walls, too-steep slopes and edges too high to step onto block like upright walls. (The rounded bottom
        // meets an edge with a leaning normal and would otherwise ride up over it.)
        normal.setY(0.0f);
        if (normal.length2() < 1e-8f) break;
        normal.normalize();
      }
      remaining -= normal * remaining.dot(normal);
      motion = remaining;
    }
    result.position = position;
    return result;
  }

  // The highest contact a move starting at start may climb: the step offset above the capsule's bottom, and at
  // least what the rounded bottom meets on the steepest walkable slope.
  float climbLimit(const btVector3& start) const {
    const CharacterDesc& desc = record_.desc;
    const float slopeRise = desc.radius * (1.0f - record_.minGroundUpDot);
    return start.y() - 0.5f * desc.height + std::max(desc.stepOffset, slopeRise) + desc.skinWidth;
  }

  // One try at a move, optionally lifted by stepUp first and lowered again afterwards.
  SlideResult attempt(const btVector3& start, const btVector3& horizontal, float vertical, float stepUp,
                      bool wasGrounded) const {
    btVector3 position = start;
    float raised = 0.0f;
    if (stepUp > 0.0f) {
      position = slide(position, kUp * stepUp, SlideMode::Up).position;
      raised = position.y() - start.y();
    }
    const float limit = climbLimit(start);
    position = slide(position, horizontal, SlideMode::Horizontal, limit).position;
    if (vertical > 0.0f) position = slide(position, kUp * vertical, SlideMode::Up).position;
    SlideResult down = slide(position, -kUp * (raised + std::max(0.0f, -vertical)), SlideMode::Down, limit);
    // Walking down stairs or a slope: follow the ground instead of stepping off into the air.
    if (!down.landed && !down.hitSteep && wasGrounded && vertical <= 0.0f && record_.desc.stepOffset > 0.0f) {
      const SlideResult snapped = slide(down.position, -kUp * record_.desc.stepOffset, SlideMode::Down, limit);
      if (snapped.landed) down = snapped;
    }
    return down;
  }

 private:
  const btCollisionWorld& world_;
  const CharacterRecord& record_;
};

std::optional<std::string> invalidReason(const CharacterDesc& desc) {
  if (!(desc.radius > 0.0f) || !std::isfinite(desc.radius)) return "radius must be positive";
  if (!(desc.height >= 2.0f * desc.radius) || !std::isfinite(desc.height)) {
    return "height must be at least twice the radius";
  }
  if (!(desc.slopeLimit >= 0.0f && desc.slopeLimit <= 90.0f)) return "slope limit must be in [0, 90] degrees";
  if (!(desc.stepOffset >= 0.0f && desc.stepOffset < desc.height)) return "step offset must be in [0, height)";
  if (!(desc.skinWidth > 0.0f) || !std::isfinite(desc.skinWidth)) return "skin width must be positive";
  if (desc.layer < 0 || desc.layer >= kLayerCount) return "layer must be in 0..31";
  if (!std::isfinite(desc.position.x) || !std::isfinite(desc.position.y) || !std::isfinite(desc.position.z)) {
    return "position must be finite";
  }
  return std::nullopt;
}

}  // namespace

void PhysicsWorld::Impl::placeCharacter(CharacterRecord& record, const btVector3& position) {
  record.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
  world.updateSingleAabb(record.object.get());
}

bool PhysicsWorld::Impl::probeGround(const CharacterRecord& record) const {
  const Mover mover(world, record);
  const btVector3 position = record.object->getWorldTransform().getOrigin();
  const float reach = 2.0f * record.desc.skinWidth + kMinMove;
  return mover.anySupport(mover.sweepAll(position, position - kUp * reach), reach, reach, position,
                          std::numeric_limits<float>::infinity());
}

Vec3 PhysicsWorld::Impl::moveCharacter(CharacterRecord& record, const Vec3& displacement) {
  refreshBounds();
  const btVector3 origin = record.object->getWorldTransform().getOrigin();

  // Something may have moved into the capsule since the last move (a kinematic door, a dynamic crate).
  btVector3 start = origin;
  for (int i = 0; i < kRecoverIterations; ++i) {
    PenetrationCallback penetration(record.object.get());
    world.contactTest(record.object.get(), penetration);
    if (penetration.deepest <= kPenetrationTolerance) break;
    start += penetration.push + penetration.push.normalized() * record.desc.skinWidth;
    placeCharacter(record, start);
  }

  const Mover mover(world, record);
  const btVector3 motion = toBullet(displacement);
  const float vertical = motion.dot(kUp);
  const btVector3 horizontal = motion - kUp * vertical;
  const bool walking = horizontal.length2() > kMinMove * kMinMove;
  const float stepUp = walking && record.grounded ? record.desc.stepOffset : 0.0f;

  SlideResult result = mover.attempt(start, horizontal, vertical, stepUp, record.grounded);
  // Stepping up must not become a way to climb slopes that are too steep.
  if (result.hitSteep && stepUp > 0.0f) result = mover.attempt(start, horizontal, vertical, 0.0f, record.grounded);

  placeCharacter(record, result.position);
  record.grounded = vertical <= 0.0f && probeGround(record);
  return fromBullet(result.position - origin);
}

CharacterHandle PhysicsWorld::createCharacter(const CharacterDesc& desc) {
  if (const auto reason = invalidReason(desc)) {
    log::error("physics: createCharacter refused: " + *reason);
    return {};
  }
  CharacterRecord record;
  record.desc = desc;
  record.minGroundUpDot = std::cos(glm::radians(desc.slopeLimit)) - 1e-4f;
  record.shape = std::make_unique<btCapsuleShape>(desc.radius, desc.height - 2.0f * desc.radius);
  record.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *record.object;
  object.setCollisionShape(record.shape.get());
  object.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(desc.position)));
  // Kinematic: bodies bounce off it but never push it. Always awake, so resting bodies still see it arrive.
  object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                           btCollisionObject::CF_CHARACTER_OBJECT);
  object.setActivationState(DISABLE_DEACTIVATION);
  object.setUserIndex2(kCharacterObject);

  const CharacterHandle handle = impl_->characters.insert(std::move(record));
  object.setUserIndex(static_cast<int>(handle.index));
  impl_->world.addCollisionObject(&object, layerBit(desc.layer), btBroadphaseProxy::AllFilter);
  CharacterRecord& stored = *impl_->characters.find(handle);
  impl_->refreshBounds();
  stored.grounded = impl_->probeGround(stored);
  return handle;
}

void PhysicsWorld::destroyCharacter(CharacterHandle character) {
  CharacterRecord* record = impl_->character(character, "destroyCharacter");
  if (!record) return;
  impl_->world.removeCollisionObject(record->object.get());
  impl_->characters.erase(character);
}

bool PhysicsWorld::isValid(CharacterHandle character) const { return impl_->characters.find(character) != nullptr; }

Vec3 PhysicsWorld::move(CharacterHandle character, const Vec3& displacement) {
  CharacterRecord* record = impl_->character(character, "move");
  if (!record) return Vec3(0.0f);
  if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z)) {
    log::error("physics: move: displacement must be finite");
    return Vec3(0.0f);
  }
  return impl_->moveCharacter(*record, displacement);
}

bool PhysicsWorld::isGrounded(CharacterHandle character) const {
  const CharacterRecord* record = impl_->character(character, "isGrounded");
  return record && record->grounded;
}

Vec3 PhysicsWorld::position(CharacterHandle character) const {
  const CharacterRecord* record = impl_->character(character, "position");
  return record ? fromBullet(record->object->getWorldTransform().getOrigin()) : Vec3(0.0f);
}

void PhysicsWorld::setPosition(CharacterHandle character, const Vec3& position) {
  CharacterRecord* record = impl_->character(character, "setPosition");
  if (!record) return;
  impl_->placeCharacter(*record, toBullet(position));
  impl_->refreshBounds();
  record->grounded = impl_->probeGround(*record);
}

}  // namespace engine::physics
