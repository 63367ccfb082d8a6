#include "engine/scene/world.hpp"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

#include "engine/log/log.hpp"
#include "routine_scheduler.hpp"

namespace engine {
namespace {

// Every live world in construction order; the current one is the last. Worlds leave it when destroyed, so
// destroying them in any order never makes a dead one current.
std::vector<World*>& liveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
// The last of liveWorlds(), kept apart: Time and the find helpers read it on every call.
World* g_currentWorld = nullptr;

// The values index Component::listSlot_, where a component remembers its position in each of the
// three hook lists.
enum ListSlot { kUpdateSlot = 0, kAfterUpdateSlot = 1, kPhysicsSlot = 2 };

// How far ahead a hook walk prefetches, and how much of each component (its first cache lines).
constexpr std::size_t kFetchAhead = 4;
constexpr int kFetchLines = 4;

// Hooks run user code: an exception is logged and the frame goes on. kMarkUserCode: the hook may run outside the
// frame (activation, destruction), so it marks user code running; the frame's own walks are inside tick's mark.
template <bool kMarkUserCode = true, class F>
void guarded(World& world, const Component& component, const char* hook, F&& call) {
  // With kMarkUserCode false the type is World&, so this line only binds a reference and marks
  // nothing.
  std::conditional_t<kMarkUserCode, World::UserCodeScope, World&> scope(world);
  (void)scope;
  try {
    call();
  } catch (const std::exception& e) {
    log::error(std::string("Exception in ") + hook + " of '" + component.sceneObject().name() + "' (" +
               component.typeInfo().name + "): " + e.what());
  }
}

// The objects made so far: dormant ones have no parts to visit.
void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().madeChildren()) collectSubtree(child->sceneObject(), out);
}

}  // namespace

World::World(WorldSettings settings) : settings_(settings), scheduler_(std::make_unique<RoutineScheduler>(*this)) {
  time_.fixedStep = settings.fixedStep;
  time_.maximumFrameTime = settings.maximumFrameTime;
  liveWorlds().push_back(this);
  g_currentWorld = this;

  auto keep = std::make_unique<Scene>();
  keep->name = "KeepAlive";
  keep->live = true;
  keep->keepAlive = true;
  keepAliveScene_ = keep.get();
  scenes_.push_back(std::move(keep));

  // Unlike KeepAlive this scene is not set live here. Root objects become active, and objects can
  // be found, only in a live scene.
  auto templates = std::make_unique<Scene>();
  templates->name = "Templates";
  templateScene_ = templates.get();
  scenes_.push_back(std::move(templates));
}

World::~World() {
  // Tear down like a quit: every live object gets its disable and destroy hooks.
  destroyBatch_ += 1;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject* object = objects_[i].get();
    if (object && object->alive() && !object->transform().parent()) destroyObjectTree(*object);
  }
  destroyBatch_ -= 1;
  parentsToCompact_.clear();
  // Services go after the objects whose disable hooks still talk to them, newest first.
  while (!ownedServices_.empty()) {
    std::unique_ptr<FrameService> service = std::move(ownedServices_.back().service);
    ownedServices_.pop_back();
    removeService(service.get());
    service.reset();
  }
  scheduler_->clear();
  pendingStarts_.clear();
  updateList_.buckets.clear();
  afterUpdateList_.buckets.clear();
  physicsList_.buckets.clear();
  freeGraveyard();
  // What destructors made while the world went down has no scene left to run in: it goes without hooks, in rounds
  // for the same reason as the graveyard's.
  for (int round = 0; !objects_.empty() || !graveyardObjects_.empty() || !graveyardComponents_.empty(); ++round) {
    if (round == 100) {
      log::error("Destructors kept making objects while the world was destroyed; the rest is freed without a look");
      graveyardComponents_.clear();
      graveyardObjects_.clear();
      objects_.clear();
      break;
    }
    std::vector<std::unique_ptr<SceneObject>> rest = std::move(objects_);
    objects_.clear();
    for (auto& o : rest) {
      if (o) graveyardObjects_.push_back(std::move(o));
    }
    freeGraveyard();
  }
  std::erase(liveWorlds(), this);
  g_currentWorld = liveWorlds().empty() ? nullptr : liveWorlds().back();
}

World* World::current() { return g_currentWorld; }

World& World::require() {
  World* world = current();
  if (!world) throw std::logic_error("No world exists");
  return *world;
}

void World::addService(FrameService* service) {
  // A second registration is ignored, otherwise the service would get each phase twice per frame.
  if (std::find(services_.begin(), services_.end(), service) == services_.end()) services_.push_back(service);
}

void World::adoptService(const std::type_info& type, std::unique_ptr<FrameService> service) {
  // A service may have added itself to the frame phases while it was made.
  addService(service.get());
  ownedServices_.push_back(OwnedService{std::type_index(type), std::move(service)});
}
void World::removeService(FrameService* service) { std::erase(services_, service); }

// ---------------------------------------------------------------------------------------------------------------
// Frame loop

void World::tick(double realFrameSeconds) {
  UserCodeScope scope(*this);
  // 0: scene load requested during the previous frame.
  performPendingLoad();

  // 1: time.
  time_.realTime += realFrameSeconds;
  time_.realFrameTime = static_cast<float>(realFrameSeconds);
  if (time_.holdRemaining > 0.0) {
    // A hold skips the frame altogether: nothing runs, so the frames that follow are exactly those that would have
    // followed without it, and the host shows the same picture meanwhile.
    time_.holdRemaining -= realFrameSeconds;
    if (time_.holdRemaining < 1e-6) time_.holdRemaining = 0.0;  // a rounding rest is no frame of its own
    time_.frameTime = 0.0f;
    return;
  }
  const double raw =
      firstFrame_ ? settings_.firstFrameTime : std::min(realFrameSeconds, static_cast<double>(time_.maximumFrameTime));
  firstFrame_ = false;
  time_.frameTime = static_cast<float>(raw * time_.timeScale);
  time_.gameTime += time_.frameTime;
  time_.frameCount += 1;

  // 2: onStart of everything created since the last dispatch point.
  runPendingStarts();

  // 3: fixed steps.
  while (time_.fixedClock + time_.fixedStep <= time_.gameTime) {
    time_.fixedClock += time_.fixedStep;
    time_.inPhysicsStep = true;
    time_.stepGameTime = time_.fixedClock;
    walk(physicsList_, kPhysicsSlot, &Component::onPhysicsStep);
    for (FrameService* s : services_) s->physicsStep(time_.fixedStep);
    scheduler_->resumePhysicsStep();
    time_.inPhysicsStep = false;
  }
  flushDestroys();

  // 4: input.
  for (FrameService* s : services_) s->input();
  runPendingStarts();

  // 5: per-frame hooks.
  walk(updateList_, kUpdateSlot, &Component::onUpdate);

  // 6: routines.
  scheduler_->resumeRoutinePhase();

  // 7.
  flushDestroys();

  // 8: animation, navigation agents.
  for (FrameService* s : services_) s->animate(time_.frameTime);
  runPendingStarts();

  // 9: after-update hooks.
  walk(afterUpdateList_, kAfterUpdateSlot, &Component::onAfterUpdate);

  // 10.
  flushDestroys();

  // 11: render.
  for (FrameService* s : services_) s->render();

  // 12: end of frame.
  scheduler_->resumeEndOfFrame();
  for (FrameService* s : services_) s->endOfFrame();

  releaseDestroyed();
}

void World::walk(HookList& list, int slot, void (Component::*hook)()) {
  list.walking += 1;
  const std::uint64_t limit = nextJoinOrder_;
  const char* name = slot == kUpdateSlot ? "onUpdate" : slot == kAfterUpdateSlot ? "onAfterUpdate" : "onPhysicsStep";
  for (auto& [order, bucket] : list.buckets) {
    for (std::size_t i = 0; i < bucket.size(); ++i) {
      // A big scene's components lie scattered over the heap: ask for one a few places ahead, so its fetch from
      // memory overlaps the hooks before it.
      if (i + kFetchAhead < bucket.size() && bucket[i + kFetchAhead]) {
        const char* const ahead = reinterpret_cast<const char*>(bucket[i + kFetchAhead]);
        for (int line = 0; line < kFetchLines; ++line) __builtin_prefetch(ahead + 64 * line);
      }
      Component* c = bucket[i];
      if (!c || c->joinOrder_ >= limit || !c->activeAndEnabled_ || !c->started_) continue;
      guarded<false>(*this, *c, name, [&] { (c->*hook)(); });
    }
  }
  list.walking -= 1;
  if (list.walking == 0 && list.dead > 0) compact(list, slot);
}

void World::compact(HookList& list, int slot) {
  for (auto it = list.buckets.begin(); it != list.buckets.end();) {
    auto& bucket = it->second;
    // Slides the live entries down in their old order and updates their slots: [A, null, B]
    // becomes [A, B], with B's slot going from 2 to 1.
    std::size_t out = 0;
    for (std::size_t i = 0; i < bucket.size(); ++i) {
      if (Component* c = bucket[i]) {
        c->listSlot_[slot] = static_cast<int>(out);
        bucket[out++] = c;
      }
    }
    bucket.resize(out);
    it = bucket.empty() ? list.buckets.erase(it) : std::next(it);
  }
  list.dead = 0;
}

void World::joinHookLists(Component& c) {
  c.joinOrder_ = nextJoinOrder_++;
  const TypeInfo& type = c.typeInfo();
  const auto join = [&](HookList& list, int slot, unsigned bit) {
    // A component enters only the lists whose hook bit its type has; for the others listSlot_ is
    // left untouched.
    if (!(type.hooks & bit)) return;
    auto& bucket = list.buckets[type.hookOrder];
    c.listSlot_[slot] = static_cast<int>(bucket.size());
    bucket.push_back(&c);
  };
  join(updateList_, kUpdateSlot, kHookUpdate);
  join(afterUpdateList_, kAfterUpdateSlot, kHookAfterUpdate);
  join(physicsList_, kPhysicsSlot, kHookPhysicsStep);
}

void World::leaveHookLists(Component& c) {
  const auto leave = [&](HookList& list, int slot) {
    const int index = c.listSlot_[slot];
    if (index < 0) return;
    auto it = list.buckets.find(c.typeInfo().hookOrder);
    if (it != list.buckets.end() && index < static_cast<int>(it->second.size()) && it->second[index] == &c) {
      // Nulled rather than erased, so the positions of the other entries, and of a walk in
      // progress, stay right. The next walk of this list compacts it.
      it->second[index] = nullptr;
      list.dead += 1;
    }
    c.listSlot_[slot] = -1;
  };
  leave(updateList_, kUpdateSlot);
  leave(afterUpdateList_, kAfterUpdateSlot);
  leave(physicsList_, kPhysicsSlot);
}

void World::queueStart(Component& c) {
  if (c.startQueued_ || c.started_ ||
      !(c.typeInfo().hooks & (kHookStart | kHookUpdate | kHookAfterUpdate | kHookPhysicsStep))) {
    // Types without onStart or frame hooks are "started" at once: nothing observable waits on it.
    if (!c.startQueued_ && !c.started_) c.started_ = true;
    return;
  }
  // The flag keeps a component from being queued twice when it is switched off and on before the
  // next dispatch point.
  c.startQueued_ = true;
  pendingStarts_.emplace_back(&c);
}

void World::runPendingStarts() {
  // Starts may create objects whose starts join this same dispatch point.
  constexpr int kMaximumRounds = 1000;
  int round = 0;
  for (; !pendingStarts_.empty() && round < kMaximumRounds; ++round) {
    // The queue is swapped out, so an onStart that queues more components fills a fresh vector and
    // leaves the one being walked alone. Those form the next round.
    std::vector<Ref<Component>> batch;
    // Has to come before the sort, whose comparison dereferences the handles.
    batch.swap(pendingStarts_);
    // Destroyed components stay in the queue as dead handles (leaving it would cost a search per destroy).
    std::erase_if(batch, [](const Ref<Component>& c) { return !c.alive(); });
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
      return a.get()->typeInfo().hookOrder < b.get()->typeInfo().hookOrder;
    });
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      // An earlier onStart of this batch may have disabled or destroyed this one. Since
      // startQueued_ is already cleared, a component disabled now is queued again by its next
      // enabling.
      if (c->destroying_ || c->started_ || !c->activeAndEnabled_) continue;
      // Set before the call, so a component whose onStart throws a standard exception still counts
      // as started and gets its frame hooks.
      c->started_ = true;
      guarded<false>(*this, *c, "onStart", [&] { c->onStart(); });
    }
  }
  if (!pendingStarts_.empty()) {
    log::error("onStart hooks kept starting new objects for " + std::to_string(kMaximumRounds) + " rounds; " +
               std::to_string(pendingStarts_.size()) + " starts wait for the next dispatch point");
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Objects, activation, enabling

SceneObject& World::createObject(std::string name) {
  // While a scene is being built, new objects go into it and not into the active scene. With
  // neither, an empty scene is made, so an object has a scene from the start.
  Scene* scene = buildingScene_ ? buildingScene_ : activeScene_;
  if (!scene) scene = &createEmptyScene();
  return createObjectInScene(*scene, std::move(name), true);
}

SceneObject& World::createObjectInScene(Scene& scene, std::string name, bool active) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), &scene));
  SceneObject& o = *object;
  o.active_ = active;
  // Taken before the push, so it equals the index the object is about to get; destroyObjectTree
  // uses it to find the entry without a search.
  o.slot_ = objects_.size();
  objects_.push_back(std::move(object));
  auto transform = std::make_unique<Transform>();
  o.transform_ = transform.get();
  o.attach(std::move(transform), typeOf<Transform>());
  // buildScene turns live on only after its source has finished, so objects made during a build
  // are wired up without running hooks.
  if (active && scene.live) {
    onActiveChanged(o);
  }
  return o;
}

void World::onComponentAdded(Component& c) {
  if (!c.owner_->alive()) {
    // Added to an object already destroyed (from a destructor, or through a pointer kept past its destroy): it is
    // destroyed with it, unseen by lookups and hooks, and its memory goes with the object's.
    c.destroying_ = true;
    c.markDestroyed();
    return;
  }
  indexComponent(c);
  if (c.owner_->activeInHierarchy_) createAndEnable(c);
}

void World::indexComponent(Component& c) {
  if (c.indexed_) return;
  const TypeInfo* type = &c.typeInfo();
  // emplace leaves an existing entry alone, so the new bucket number counts only if added is true.
  // Buckets are per exact type and are found again through the number stored in the component.
  auto [it, added] = bucketOfType_.emplace(type, typeBuckets_.size());
  if (added) typeBuckets_.push_back(TypeBucket{type, {}});
  auto& members = typeBuckets_[it->second].members;
  c.typeBucket_ = static_cast<std::uint32_t>(it->second);
  c.typeSlot_ = static_cast<std::uint32_t>(members.size());
  c.indexed_ = true;
  members.push_back(&c);
}

void World::unindexComponent(Component& c) {
  if (!c.indexed_) return;
  c.indexed_ = false;
  auto& members = typeBuckets_[c.typeBucket_].members;
  const std::size_t slot = c.typeSlot_;
  if (slot >= members.size() || members[slot] != &c) return;
  // The last member fills the gap, which avoids shifting: removing A from [A, B, C] gives [C, B],
  // and C's slot becomes 0. If c is itself the last, it is written onto itself and then popped.
  members[slot] = members.back();
  members[slot]->typeSlot_ = static_cast<std::uint32_t>(slot);
  members.pop_back();
}

bool World::before(const Component& a, const Component& b) {
  // Removal from the type buckets scrambles their order, so this ordering rests on ids: the
  // owner's first, then the component's own among components of one object.
  const std::uint64_t oa = a.owner_->instanceId();
  const std::uint64_t ob = b.owner_->instanceId();
  return oa != ob ? oa < ob : a.instanceId() < b.instanceId();
}

namespace {
constexpr std::string_view kUntagged = "Untagged";
}

void World::indexTag(SceneObject& o) {
  // Untagged objects are left out of the index; the tag lookups scan all objects for that tag
  // instead.
  if (o.tag_ != kUntagged) tagIndex_[o.tag_].emplace(o.instanceId(), &o);
}

void World::unindexTag(SceneObject& o, const std::string& tag) {
  if (tag == kUntagged) return;
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return;
  it->second.erase(o.instanceId());
  if (it->second.empty()) tagIndex_.erase(it);
}

void World::onTagChanged(SceneObject& o, const std::string& previous) {
  // destroyObjectTree has already taken a dead object out of the index. Adding it again would
  // leave a pointer behind after its memory is released.
  if (!o.alive()) return;
  unindexTag(o, previous);
  indexTag(o);
}

void World::createAndEnable(Component& c) {
  if (c.destroying_ || !c.alive()) return;
  // onCreate runs once in a component's life, at its first activation, even if the component is
  // disabled.
  if (!c.created_) {
    c.created_ = true;
    joinHookLists(c);
    guarded(*this, c, "onCreate", [&] { c.onCreate(); });
  }
  // Checked afresh because onCreate may have disabled or destroyed the component, or deactivated
  // its object.
  if (c.enabled_ && c.owner_->activeInHierarchy_ && !c.destroying_) setActiveAndEnabled(c, true);
}

void World::setActiveAndEnabled(Component& c, bool value) {
  if (c.activeAndEnabled_ == value) return;
  // Changed before the hook runs, so a nested call with the same value returns at once and the
  // hook is not repeated.
  c.activeAndEnabled_ = value;
  if (value) {
    // Queued before onEnable, so components that the hook enables come after this one among starts
    // of equal hook order.
    queueStart(c);
    guarded(*this, c, "onEnable", [&] { c.onEnable(); });
  } else {
    guarded(*this, c, "onDisable", [&] { c.onDisable(); });
  }
}

void World::onEnabledChanged(Component& c, bool enabled) {
  // In these states only the component's own flag counts; createAndEnable reads it when the object
  // becomes active.
  if (!c.created_ || !c.owner_->activeInHierarchy_ || c.destroying_) return;
  setActiveAndEnabled(c, enabled);
}

void World::refreshActiveInHierarchy(SceneObject& object, bool parentActive, std::vector<SceneObject*>& turnedOn,
                                     std::vector<SceneObject*>& turnedOff) {
  const bool now = object.active_ && parentActive && !object.destroyQueued_;
  if (now != object.activeInHierarchy_) {
    object.activeInHierarchy_ = now;
    (now ? turnedOn : turnedOff).push_back(&object);
  }
  // Dormant children are inactive, so activation never reaches them.
  for (Transform* child : object.transform().madeChildren()) {
    refreshActiveInHierarchy(child->sceneObject(), now, turnedOn, turnedOff);
  }
}

void World::onActiveChanged(SceneObject& object) {
  const Transform* parent = object.transform().parent();
  // A root has no parent to ask, so its scene decides: in a scene that is not live it stays
  // inactive whatever its own flag says.
  const bool parentActive = parent ? parent->sceneObject().activeInHierarchy_ : (object.scene_ && object.scene_->live);
  std::vector<SceneObject*> turnedOn, turnedOff;
  refreshActiveInHierarchy(object, parentActive, turnedOn, turnedOff);
  runDeactivation(turnedOff);
  runActivation(turnedOn);
}

void World::onParentChanged(SceneObject& object) {
  // A child belongs to its root's scene.
  if (const Transform* parent = object.transform().parent()) {
    Scene* scene = parent->sceneObject().scene_;
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree);
    for (SceneObject* o : subtree) o->scene_ = scene;
    if (parent->sceneObject().destroyQueued_) {
      // The parent's destroy listed its tree before this object joined it: destroy the newcomer now, as it would
      // have been had it been there, rather than leave a live child on a parent whose memory is about to go.
      log::warning("'" + object.name() + "' was moved under '" + parent->sceneObject().name() +
                   "', which is being destroyed; it is destroyed with it");
      destroyObjectTree(object);
      return;
    }
  }
  onActiveChanged(object);
}

void World::runActivation(const std::vector<SceneObject*>& turnedOn) {
  if (turnedOn.empty()) return;
  // All components of the lowest hook order first (each created, then enabled), then the next order.
  std::vector<Ref<Component>> batch;
  // Handles rather than raw pointers, since a hook of one component may destroy another one
  // further on in the batch.
  for (SceneObject* o : turnedOn) {
    for (auto& c : o->components_) batch.emplace_back(c.get());
  }
  std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return a.get()->typeInfo().hookOrder < b.get()->typeInfo().hookOrder;
  });
  for (auto& ref : batch) {
    Component* c = ref.get();
    // An earlier hook may have switched this object off again; its components then wait for the
    // next activation.
    if (!c || !c->owner_->activeInHierarchy_) continue;
    createAndEnable(*c);
  }
}

void World::runDeactivation(const std::vector<SceneObject*>& turnedOff) {
  // By index: an onDisable (or a routine's locals, as they are destroyed) may add components to the object.
  for (SceneObject* o : turnedOff) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.activeAndEnabled_) setActiveAndEnabled(c, false);
    }
    // Deactivation ends every routine of the object's components, enabled or not.
    for (std::size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->stopAllRoutines();
  }
}

void World::keepAlive(SceneObject& object) {
  if (object.transform().parent()) {
    log::warning("keepAlive only works for root objects: '" + object.name() + "' was left in its scene");
    return;
  }
  std::vector<SceneObject*> subtree;
  collectSubtree(object, subtree);
  // unloadScenes passes over this scene, so the subtree outlives scene changes. The active state
  // is not touched.
  for (SceneObject* o : subtree) o->scene_ = keepAliveScene_;
}

// ---------------------------------------------------------------------------------------------------------------
// Destruction

void World::destroy(Object* target, float delaySeconds) {
  if (!target || !target->alive()) return;
  if (dynamic_cast<Transform*>(target)) {
    log::error("Destroying the transform component is not allowed; destroy its scene object instead");
    return;
  }
  // Even without a delay the target lives until the next flush. The due time is on the game clock:
  // a delay of 2.5 requested at 10 falls due at the first flush at 12.5 or later, and a negative
  // delay counts as 0. The liveness record lets the flush see that the target died earlier without
  // touching it.
  pendingDestroys_.push_back(PendingDestroy{target->liveness(), target, time_.gameTime + std::max(0.0f, delaySeconds)});
}

void World::flushDestroys() {
  if (pendingDestroys_.empty()) return;
  // onDestroy hooks may destroy more; those are carried out in the same flush, round by round.
  constexpr int kMaximumRounds = 100;
  destroyBatch_ += 1;
  int round = 0;
  bool dueLeft = false;
  for (; !pendingDestroys_.empty(); ++round) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroys_) (p.dueTime <= time_.gameTime ? due : later).push_back(std::move(p));
    if (due.empty()) {
      pendingDestroys_ = std::move(later);
      break;
    }
    // Past the limit the due entries go back to the front of the queue, so hooks that destroy
    // without end cannot hang the frame.
    if (round == kMaximumRounds) {
      pendingDestroys_ = std::move(due);
      pendingDestroys_.insert(pendingDestroys_.end(), std::make_move_iterator(later.begin()),
                              std::make_move_iterator(later.end()));
      dueLeft = true;
      break;
    }
    // Put back before any hook runs, because hooks append to this same queue through destroy.
    pendingDestroys_ = std::move(later);
    for (auto& p : due) {
      // The target may have died earlier in this batch, for example as part of a destroyed
      // parent's subtree.
      if (p.life->alive) destroyNow(p.target);
    }
  }
  destroyBatch_ -= 1;
  if (destroyBatch_ == 0) {
    // Only the outermost batch gets here. A parent in the set may itself have died since; it then
    // sits in the graveyard, so the pointer can still be followed.
    for (Transform* parent : parentsToCompact_) {
      destructionWork_ += parent->children_.size();
      std::erase_if(parent->children_, [](Transform* child) { return !child->alive(); });
    }
    parentsToCompact_.clear();
  }
  if (dueLeft) {
    log::error("onDestroy hooks kept destroying more objects for " + std::to_string(kMaximumRounds) +
               " rounds; the rest is destroyed at the next destroy point");
  }
}

void World::destroyNow(Object* target) {
  if (!target || !target->alive()) return;
  if (auto* object = dynamic_cast<SceneObject*>(target)) {
    destroyObjectTree(*object);
  } else if (auto* component = dynamic_cast<Component*>(target)) {
    if (dynamic_cast<Transform*>(component)) {
      log::error("Destroying the transform component is not allowed; destroy its scene object instead");
      return;
    }
    destroyComponent(*component, true);
  } else {
    // Data assets and other objects: they die with their owner; here only their references are cut.
    ObjectAccess::kill(*target);
  }
}

void World::destroyComponent(Component& c, bool detach) {
  if (c.destroying_) return;
  // Set before the hooks, so destroying the component again from its own onDisable or onDestroy
  // returns at once, and it cannot be enabled any more.
  c.destroying_ = true;
  if (c.activeAndEnabled_) {
    c.activeAndEnabled_ = false;
    guarded(*this, c, "onDisable", [&] { c.onDisable(); });
  }
  // A component that was not activated had no onCreate, so it gets no onDestroy either.
  if (c.created_) guarded(*this, c, "onDestroy", [&] { c.onDestroy(); });
  c.stopAllRoutines();
  c.stopRoutinesHostedElsewhere();
  leaveHookLists(c);
  unindexComponent(c);
  // Comes after the hooks and the routines have ended, so they still see a live component.
  c.markDestroyed();
  // When a whole object dies, detach is false: the component stays in its list, which the caller
  // is walking by index, and is freed along with the object.
  if (detach) {
    auto& list = c.owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == &c) {
        graveyardComponents_.push_back(std::move(*it));
        list.erase(it);
        break;
      }
    }
  }
}

void World::destroyObjectTree(SceneObject& root) {
  if (root.destroyQueued_) return;
  if (root.dormantParent_) {
    // Nothing of it was made: it only leaves its parent's dormant list.
    Transform& parent = *root.dormantParent_;
    auto& sleepers = *parent.dormant_;
    for (auto it = sleepers.begin(); it != sleepers.end(); ++it) {
      if (it->object.get() != &root) continue;
      std::unique_ptr<SceneObject> owned = std::move(it->object);
      sleepers.erase(it);
      if (sleepers.empty()) parent.dormant_.reset();
      unindexTag(root, root.tag_);
      root.markDestroyed();
      destructionWork_ += 1;
      graveyardObjects_.push_back(std::move(owned));
      break;
    }
    return;
  }
  std::vector<SceneObject*> subtree;
  collectSubtree(root, subtree);
  for (SceneObject* o : subtree) o->destroyQueued_ = true;
  // By index, and pass after pass until one destroys nothing: onDisable and onDestroy may add components to any
  // object of the dying tree, also to one whose pass is over; they are destroyed with it.
  for (bool destroyedSome = true; destroyedSome;) {
    destroyedSome = false;
    for (SceneObject* o : subtree) {
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.destroying_) continue;
        destroyComponent(c, false);
        destroyedSome = true;
      }
    }
  }
  detachFromParent(root);
  for (SceneObject* o : subtree) {
    o->activeInHierarchy_ = false;
    unindexTag(*o, o->tag_);
    o->markDestroyed();
    buryDormant(*o->transform_);
  }
  // Memory is released at the end of the frame, so code still running inside a hook of a destroyed object
  // (destroyNow on its own object) never touches freed memory. Each object knows its slot: no search.
  for (SceneObject* o : subtree) {
    destructionWork_ += 1;
    const std::size_t slot = o->slot_;
    if (slot < objects_.size() && objects_[slot].get() == o) {
      graveyardObjects_.push_back(std::move(objects_[slot]));
      nullObjects_ += 1;
    }
  }
}

void World::detachFromParent(SceneObject& root) {
  Transform* parent = root.transform().parent();
  if (!parent) return;
  // Cleared directly, since setParent would report the move to the world and refresh the active
  // state of a dying subtree.
  root.transform().parent_ = nullptr;
  if (destroyBatch_ > 0 && parent->alive()) {
    // In a batch, the parent's list is compacted once after it, so destroying many siblings stays linear.
    parentsToCompact_.insert(parent);
    return;
  }
  destructionWork_ += parent->children_.size();
  std::erase(parent->children_, &root.transform());
}

void World::compactObjects() {
  destructionWork_ += objects_.size();
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o; });
  // Objects have moved to lower positions, and destroyObjectTree trusts slot_ to find them. With
  // 1000 slots, releaseDestroyed calls this once 250 are empty.
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
  nullObjects_ = 0;
}

void World::freeGraveyard() {
  // Destructors are user code: one may create, destroy or clone objects (itself or through an event), which adds to
  // the graveyard while it is being emptied. So each round empties a list taken out of the member, and a round
  // that leaves more behind is followed by another; a destructor that always leaves more is cut off, like onDestroy.
  constexpr int kMaximumRounds = 100;
  int round = 0;
  for (; round < kMaximumRounds && (!graveyardComponents_.empty() || !graveyardObjects_.empty()); ++round) {
    std::vector<std::unique_ptr<Component>> components = std::move(graveyardComponents_);
    std::vector<std::unique_ptr<SceneObject>> objects = std::move(graveyardObjects_);
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    // The links between dead objects go first, so no destructor finds a parent or child freed before it.
    for (const auto& o : objects) {
      if (o->dormantParent_) continue;  // a dormant object: it had no parts
      o->transform_->parent_ = nullptr;
      o->transform_->children_.clear();
    }
    UserCodeScope scope(*this);
    components.clear();
    objects.clear();
  }
  if (round == kMaximumRounds && (!graveyardComponents_.empty() || !graveyardObjects_.empty())) {
    log::error("Destructors kept destroying more objects for " + std::to_string(kMaximumRounds) +
               " rounds; the rest is released at the end of the next frame");
  }
}

void World::releaseDestroyed() {
  freeGraveyard();
  // Compacting costs every object, so it waits until a quarter of the slots are empty: spread over the destroys
  // that emptied them, each pays a constant share.
  if (nullObjects_ > 0 && nullObjects_ * 4 >= objects_.size()) compactObjects();
}

// ---------------------------------------------------------------------------------------------------------------
// Clone

SceneObject& World::cloneHierarchy(const SceneObject& original, CloneMap& map) {
  if (original.dormantParent_) original.wake();
  Scene* scene = buildingScene_ ? buildingScene_ : activeScene_;
  if (!scene) scene = &createEmptyScene();
  const DormancyPlan* plan = dormancyOf(original);

  // Build the copy under an inactive root so no hook runs until every field is in place.
  std::vector<ClonePair> pairs;
  SceneObject& root = createObjectInScene(*scene, original.name(), false);
  root.tag_ = original.tag_;
  indexTag(root);
  copyInto(original, root, *scene, map, pairs, plan);
  for (const ClonePair& p : pairs) {
    for (const FieldInfo& field : p.from->typeInfo().fields) field.copy(p.from, p.to, map);
  }
  return root;
}

void World::copyInto(const SceneObject& from, SceneObject& to, Scene& scene, CloneMap& map,
                     std::vector<ClonePair>& pairs, const DormancyPlan* plan) {
  to.layer_ = from.layer_;
  to.dormantInClones_ = from.dormantInClones_;
  map.add(&from, &to);
  map.add(from.transform_, to.transform_);
  to.transform_->localPosition_ = from.transform_->localPosition_;
  to.transform_->localRotation_ = from.transform_->localRotation_;
  to.transform_->localScale_ = from.transform_->localScale_;
  to.transform_->worldDirty_ = true;
  to.components_.reserve(from.components_.size());  // one allocation, no slack
  for (const auto& component : from.components_) {
    if (component.get() == from.transform_ || !component->alive()) continue;
    const TypeInfo& type = component->typeInfo();
    if (!type.create) {
      log::error("Cannot clone component '" + type.name + "' of '" + from.name() + "': it has no default constructor");
      continue;
    }
    std::unique_ptr<Object> made = type.create();
    auto* c = dynamic_cast<Component*>(made.get());
    if (!c) {
      log::error("Cannot clone component '" + type.name + "' of '" + from.name() +
                 "': its factory made something that is not a component");
      continue;
    }
    made.release();
    c->enabled_ = component->enabled_;
    to.attach(std::unique_ptr<Component>(c), type);
    map.add(component.get(), c);
    pairs.push_back({component.get(), c});
  }
  // In a destroy batch a parent's list still holds the children destroyed so far, until the batch ends.
  const std::vector<Transform*>& children = from.transform_->children_;
  const auto listed = [](const std::vector<const SceneObject*>& list, const SceneObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
  };
  // The last children that may sleep stay dormant; any before a made one are made (dormant ones come last).
  std::size_t made = children.size();
  if (plan) {
    while (made > 0 && (!children[made - 1]->alive() || listed(plan->sleepers, &children[made - 1]->sceneObject())))
      --made;
  }
  to.transform_->children_.reserve(made);
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!children[i]->alive()) continue;
    const SceneObject& child = children[i]->sceneObject();
    if (i >= made) {
      addSleeper(listed(plan->referenced, &child) ? &child : nullptr,
                 Ref<SceneObject>(const_cast<SceneObject*>(&child)), *to.transform_, map);
      continue;
    }
    SceneObject& copy = createObjectInScene(scene, child.name(), false);
    copy.tag_ = child.tag_;
    indexTag(copy);
    copy.transform_->parent_ = to.transform_;
    to.transform_->children_.push_back(copy.transform_);
    copy.active_ = child.active_;  // under the inactive root, so this runs no hook yet
    copyInto(child, copy, scene, map, pairs, plan);
  }
  // A clone's own dormant objects stay dormant in its clone, made from the same template objects.
  if (from.transform_->dormant_) {
    for (const Transform::DormantChild& sleeper : *from.transform_->dormant_) {
      addSleeper(sleeper.object.get(), sleeper.source, *to.transform_, map);
    }
  }
}

std::unique_ptr<SceneObject> World::makeBare(const SceneObject* like, Scene* scene) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, like ? like->name() : "Dormant", scene));
  object->active_ = false;
  if (like) {
    object->tag_ = like->tag_;
    object->layer_ = like->layer_;
    object->dormantInClones_ = like->dormantInClones_;
  }
  indexTag(*object);
  return object;
}

void World::addSleeper(const SceneObject* like, const Ref<SceneObject>& source, Transform& parent, CloneMap& map) {
  if (!parent.dormant_) parent.dormant_ = std::make_unique<std::vector<Transform::DormantChild>>();
  if (!like) {
    parent.dormant_->push_back({nullptr, source});
    return;
  }
  std::unique_ptr<SceneObject> sleeper = makeBare(like, parent.sceneObject().scene_);
  sleeper->dormantParent_ = &parent;
  map.add(like, sleeper.get());
  parent.dormant_->push_back({std::move(sleeper), source});
}

void World::materialise(std::unique_ptr<SceneObject> sleeper, const SceneObject* source, Transform& parent) {
  // Nothing referred to it: its object is made now, as its template is.
  if (!sleeper) sleeper = makeBare(source, parent.sceneObject().scene_);
  SceneObject& o = *sleeper;
  o.dormantParent_ = nullptr;
  o.scene_ = parent.sceneObject().scene_;
  o.slot_ = objects_.size();
  objects_.push_back(std::move(sleeper));
  auto transform = std::make_unique<Transform>();
  o.transform_ = transform.get();
  o.attach(std::move(transform), typeOf<Transform>());
  o.transform_->parent_ = &parent;
  parent.children_.push_back(o.transform_);
  if (!source) {
    log::error("'" + o.name() + "' was dormant and the template object it is made from is gone: it is made empty");
  } else {
    // It keeps what it was given while dormant (name, tag, active flag); the rest comes from the template.
    const int layer = o.layer_;
    CloneMap map;
    std::vector<ClonePair> pairs;
    copyInto(*source, o, *o.scene_, map, pairs, nullptr);
    o.layer_ = layer;
    for (const ClonePair& p : pairs) {
      for (const FieldInfo& field : p.from->typeInfo().fields) field.copy(p.from, p.to, map);
    }
  }
  // Made from a hook of a parent whose destroy is under way: it goes with it, like any child moved there.
  if (parent.sceneObject().destroyQueued_) destroyObjectTree(o);
}

void World::buryDormant(Transform& parent) {
  if (!parent.dormant_) return;
  std::unique_ptr<std::vector<Transform::DormantChild>> sleepers = std::move(parent.dormant_);
  for (Transform::DormantChild& sleeper : *sleepers) {
    if (!sleeper.object) continue;
    unindexTag(*sleeper.object, sleeper.object->tag_);
    sleeper.object->markDestroyed();
    destructionWork_ += 1;
    graveyardObjects_.push_back(std::move(sleeper.object));
  }
}

const World::DormancyPlan* World::dormancyOf(const SceneObject& original) {
  // Only templates: they do not change once made, so what their clones may leave dormant is worked out once.
  if (original.scene_ != templateScene_) return nullptr;
  const void* key = original.liveness().get();
  auto it = dormancyPlans_.find(key);
  if (it == dormancyPlans_.end()) {
    DormancyPlan plan;
    plan.root = const_cast<SceneObject*>(&original);
    // Each object's outermost inactive dormantInClones ancestor-or-self below the root (nullptr: none).
    std::unordered_map<const SceneObject*, const SceneObject*> candidateOf{{&original, nullptr}};
    std::vector<const SceneObject*> candidates;
    std::vector<const SceneObject*> order{&original};
    for (std::size_t i = 0; i < order.size(); ++i) {
      const SceneObject* o = order[i];
      for (const Transform* child : o->transform_->children_) {
        const SceneObject* c = &child->sceneObject();
        const SceneObject* candidate = candidateOf[o];
        if (!candidate && c->dormantInClones_ && !c->active_) {
          candidate = c;
          candidates.push_back(c);
        }
        candidateOf[c] = candidate;
        order.push_back(c);
      }
    }
    // A dormant object is made later from the template alone, and only the object itself can stand in for it
    // meanwhile: no reference may leave its subtree (to the rest of the template), and none may enter it other
    // than to the object itself. Copying every field once through a recording map tells what each refers to.
    std::unordered_set<const SceneObject*> refused;
    std::unordered_set<const SceneObject*> referenced;
    std::vector<const Object*> seen;
    for (const SceneObject* o : order) {
      const SceneObject* from = candidateOf[o];
      for (const auto& component : o->components_) {
        const TypeInfo& type = component->typeInfo();
        if (type.fields.empty()) continue;
        std::unique_ptr<Object> scratch = type.create ? type.create() : nullptr;
        if (!scratch) {
          // What it refers to cannot be learnt: nothing it might reach sleeps.
          if (from)
            refused.insert(from);
          else
            refused.insert(candidates.begin(), candidates.end());
          continue;
        }
        seen.clear();
        CloneMap recorder;
        recorder.recordInto(&seen);
        for (const FieldInfo& field : type.fields) field.copy(component.get(), scratch.get(), recorder);
        for (const Object* target : seen) {
          const SceneObject* owner = dynamic_cast<const SceneObject*>(target);
          if (const auto* c = dynamic_cast<const Component*>(target); c && c->attached()) owner = &c->sceneObject();
          const auto inside = owner ? candidateOf.find(owner) : candidateOf.end();
          if (inside == candidateOf.end()) continue;  // outside the template (an asset, another object)
          const SceneObject* to = inside->second;
          if (from && to != from) refused.insert(from);
          if (to && to != from) (target == to ? referenced : refused).insert(to);
        }
      }
    }
    for (const SceneObject* c : candidates) {
      if (refused.count(c)) continue;
      plan.sleepers.push_back(c);
      if (referenced.count(c)) plan.referenced.push_back(c);
    }
    it = dormancyPlans_.emplace(key, std::move(plan)).first;
  }
  return it->second.sleepers.empty() ? nullptr : &it->second;
}

SceneObject& World::instantiate(const SceneObject& original) {
  // The world pose is passed with no parent, so the clone of a child object becomes a root at the
  // place where the child stands.
  return instantiate(original, original.transform().position(), original.transform().rotation(), nullptr);
}

SceneObject& World::instantiate(const SceneObject& original, Transform* parent, bool keepWorldPose) {
  CloneMap map;
  SceneObject& clone = cloneHierarchy(original, map);
  clone.setName(original.name() + "(Clone)");
  if (parent) {
    // The local values are kept: an original at local (1,0,0), cloned under an unrotated, unscaled
    // parent at (10,0,0), appears at (11,0,0). keepWorldPose then restores position and rotation,
    // but not scale.
    clone.transform_->setParent(parent, false);
    if (keepWorldPose) {
      clone.transform_->setPosition(original.transform().position());
      clone.transform_->setRotation(original.transform().rotation());
    }
  }
  clone.setActive(original.active_);
  return clone;
}

SceneObject& World::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  CloneMap map;
  return cloneAt(original, position, rotation, parent, map);
}

SceneObject& World::cloneAt(const SceneObject& original, const Vec3& position, const Quat& rotation, Transform* parent,
                            CloneMap& map) {
  SceneObject& clone = cloneHierarchy(original, map);
  clone.setName(original.name() + "(Clone)");
  if (parent) clone.transform_->setParent(parent, false);
  // Set after the parent, since both setters convert world values into the space of the parent
  // present at that moment.
  clone.transform_->setPosition(position);
  clone.transform_->setRotation(rotation);
  clone.setActive(original.active_);
  return clone;
}

// ---------------------------------------------------------------------------------------------------------------
// Lookup

bool World::isSearchable(const SceneObject& object, bool includeInactive) const {
  if (!object.alive() || !object.scene_ || !object.scene_->live) return false;
  return includeInactive || object.activeInHierarchy_;
}

// Slots emptied by destroyed objects stay in the vector until it is compacted, so they are
// subtracted.
std::size_t World::objectCount() const { return objects_.size() - nullObjects_; }

SceneObject* World::find(std::string_view name) const {
  const bool fromRoot = !name.empty() && name.front() == '/';
  if (fromRoot) name.remove_prefix(1);
  const auto slash = name.find('/');
  const std::string_view first = name.substr(0, slash);
  for (const auto& o : objects_) {
    // For "/Body/Arm/Hand" this compares "Body", the leading slash demands a root, and "Arm/Hand"
    // goes to Transform::find. If the rest of the path is missing below one Body, the search goes
    // on with the next object of that name.
    if (!o || !isSearchable(*o, false) || o->name() != first) continue;
    if (fromRoot && o->transform().parent()) continue;
    if (slash == std::string_view::npos) return o.get();
    Transform* t = o->transform().find(name.substr(slash + 1));
    // Transform::find looks at names alone, so the activity of what it returns is tested here.
    if (t && t->sceneObject().activeInHierarchy_) return &t->sceneObject();
  }
  return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  if (tag.empty()) throw std::invalid_argument("Tag must not be empty");
  if (tag == kUntagged) {
    for (const auto& o : objects_) {
      if (o && isSearchable(*o, false) && o->tag_ == tag) return o.get();
    }
    return nullptr;
  }
  auto it = tagIndex_.find(std::string(tag));
  if (it == tagIndex_.end()) return nullptr;
  for (const auto& [id, o] : it->second) {
    if (isSearchable(*o, false)) return o;
  }
  return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  if (tag.empty()) throw std::invalid_argument("Tag must not be empty");
  std::vector<SceneObject*> found;
  if (tag == kUntagged) {
    for (const auto& o : objects_) {
      if (o && isSearchable(*o, false) && o->tag_ == tag) found.push_back(o.get());
    }
    return found;
  }
  auto it = tagIndex_.find(std::string(tag));
  if (it == tagIndex_.end()) return found;
  for (const auto& [id, o] : it->second) {
    if (isSearchable(*o, false)) found.push_back(o);
  }
  return found;
}

std::vector<SceneObject*> World::rootObjects(const Scene& scene) const {
  std::vector<SceneObject*> roots;
  for (const auto& o : objects_) {
    // Inactive roots are included, which buildScene needs: it calls this before anything in the
    // new scene is active.
    if (o && o->alive() && o->scene_ == &scene && !o->transform().parent()) roots.push_back(o.get());
  }
  return roots;
}

// ---------------------------------------------------------------------------------------------------------------
// Scenes

void World::setBuildScenes(std::vector<SceneSource> sources) { buildScenes_ = std::move(sources); }

Scene& World::createEmptyScene(std::string name) {
  auto scene = std::make_unique<Scene>();
  scene->name = std::move(name);
  scene->live = true;
  scene->handle = nextSceneHandle_++;
  // The new scene becomes active at once, while scenes already there stay live and keep their
  // objects.
  activeScene_ = scene.get();
  scenes_.push_back(std::move(scene));
  return *activeScene_;
}

void World::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= buildSceneCount()) {
    log::error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build list");
    return;
  }
  // A direct load completes any background load, even one held back.
  for (auto& op : backgroundLoads_) op->done_ = true;
  backgroundLoads_.clear();
  // Only noted here; performPendingLoad carries it out at the start of the next tick. If called
  // twice in a frame, the last index wins.
  pendingLoad_ = buildIndex;
}

std::shared_ptr<SceneLoadOperation> World::loadSceneInBackground(int buildIndex) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->buildIndex_ = buildIndex;
  if (buildIndex < 0 || buildIndex >= buildSceneCount()) {
    log::error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build list");
    op->done_ = true;
    return op;
  }
  // No work starts yet: the scene is built in one go at the start of a tick, once this entry is
  // first in the queue and allows activation.
  backgroundLoads_.push_back(op);
  return op;
}

void World::reloadActiveScene() {
  if (activeScene_ && activeScene_->buildIndex >= 0) loadScene(activeScene_->buildIndex);
}

void World::performPendingLoad() {
  // A direct load goes first. Otherwise at most one background load is taken per call, in request
  // order, so one that is held back also holds those behind it.
  if (pendingLoad_ < 0 && !backgroundLoads_.empty() && backgroundLoads_.front()->allowSceneActivation) {
    auto op = backgroundLoads_.front();
    backgroundLoads_.erase(backgroundLoads_.begin());
    pendingLoad_ = op->buildIndex_;
    op->done_ = true;
  }
  if (pendingLoad_ < 0) return;
  const int index = pendingLoad_;
  // Cleared before the load, so a hook run by it can ask for another scene without that request
  // being lost.
  pendingLoad_ = -1;
  unloadScenes();
  buildScene(index);
}

bool World::loadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= buildSceneCount()) {
    log::error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build list");
    return false;
  }
  if (runningUserCode() || buildingScene_) {
    // Unloading now would free the hook or routine that asked, while it still runs.
    log::error("loadSceneNow(" + std::to_string(buildIndex) +
               ") was called while the frame or a hook runs; the scene is loaded at the start of the next frame");
    loadScene(buildIndex);
    // True here means that the request was accepted; the old scene is still in place when the
    // caller continues.
    return true;
  }
  unloadScenes();
  return buildScene(buildIndex);
}

void World::unloadScenes() {
  // A hold belongs to a moment of the scene that is going: the next one starts at once.
  time_.holdRemaining = 0.0;
  for (FrameService* s : services_) s->beforeSceneUnload();
  destructionWork_ += objects_.size();
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject* o = objects_[i].get();
    if (!o || !o->alive() || o->transform().parent()) continue;
    if (o->scene_ == keepAliveScene_ || o->scene_ == templateScene_) continue;
    destroyObjectTree(*o);
  }
  for (auto& scene : scenes_) {
    if (scene.get() != keepAliveScene_ && scene.get() != templateScene_) scene->live = false;
  }
  activeScene_ = nullptr;
  releaseDestroyed();
}

bool World::buildScene(int buildIndex) {
  const SceneSource& source = buildScenes_[static_cast<std::size_t>(buildIndex)];
  auto owned = std::make_unique<Scene>();
  Scene& scene = *owned;
  scene.name = source.name;
  scene.buildIndex = buildIndex;
  scene.handle = nextSceneHandle_++;
  scenes_.push_back(std::move(owned));

  std::string error;
  // Sends objects created or cloned by the source into this scene. It is reset below even when the
  // source throws a standard exception, since the catch comes first.
  buildingScene_ = &scene;
  bool ok = false;
  try {
    ok = source.build(*this, scene, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  buildingScene_ = nullptr;
  if (!ok) {
    // Refused whole: nothing of it ran a hook, so its objects go without any.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      SceneObject* o = objects_[i].get();
      if (o && o->scene_ == &scene && !o->transform().parent()) destroyObjectTree(*o);
    }
    releaseDestroyed();
    // Both callers have already unloaded the previous scene, so a refused build does not bring it
    // back.
    lastSceneError_ = error;
    log::error("Scene '" + source.name + "' (build index " + std::to_string(buildIndex) +
               ") could not be loaded: " + error);
    return false;
  }
  // Set before the roots are refreshed, so that objects created by the hooks below become active
  // straight away.
  scene.live = true;
  activeScene_ = &scene;
  // One activation batch for the whole scene, so hook order spans every object in it.
  std::vector<SceneObject*> turnedOn, turnedOff;
  for (SceneObject* root : rootObjects(scene)) refreshActiveInHierarchy(*root, true, turnedOn, turnedOff);
  runActivation(turnedOn);
  for (FrameService* s : services_) s->afterSceneLoad();
  log::info("Scene '" + source.name + "' loaded (build index " + std::to_string(buildIndex) + ", " +
            std::to_string(turnedOn.size()) + " objects)");
  return true;
}

}  // namespace engine
