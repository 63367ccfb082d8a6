#pragma once
// World: the loaded scenes, their scene objects, time and the frame loop. One world is current per process
// (World::current()); tests make a fresh one per test.
//
// The steps of one frame (tick):
//  0  carry out a scene load requested earlier (old objects destroyed, then the new ones created)
//  1  time: frame time = min(real frame time, maximum) x time scale; game time += frame time
//  2  pending onStart hooks
//  3  fixed steps: while fixed clock + step <= game time: onPhysicsStep, services' physics step, physics waits
//     then deferred destroys
//  4  services' input phase, then pending onStart hooks
//  5  onUpdate                                     (objects created here update from the next frame)
//  6  routines: next-frame, game-time, real-time, condition and nested waits, first in first out
//  7  deferred destroys
//  8  services' animation phase (navigation agents, animation controllers), then pending onStart hooks
//  9  onAfterUpdate
// 10  deferred destroys
// 11  services' render phase
// 12  end-of-frame waits, then services' end-of-frame phase (preferences are written here)
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/type_info.hpp"

namespace engine {

struct RoutineState;
class RoutineScheduler;

// A scene: a set of root objects. The keep-alive scene holds objects kept across scene loads.
struct Scene {
  std::string name;
  int buildIndex = -1;
  bool live = false;  // hooks run and lookups see it; templates live in a scene that is never live
  bool keepAlive = false;
  std::uint64_t handle = 0;  // increases with every load, so a reload is a different scene
};

// How a scene of the build list is made: a builder that creates its objects (code or a file loader).
// It returns false with an error to refuse the scene; then nothing of it is left behind.
struct SceneSource {
  std::string name;
  std::function<bool(World& world, Scene& scene, std::string& error)> build;
};

// The result of a background load.
class SceneLoadOperation {
 public:
  // Held back: progress stops at 0.9 and the load does not complete until allowed.
  bool allowSceneActivation = true;
  float progress() const { return done_ ? 1.0f : 0.9f; }
  bool isDone() const { return done_; }
  int buildIndex() const { return buildIndex_; }

 private:
  friend class World;
  int buildIndex_ = -1;
  bool done_ = false;
};

// Runtime services driven by the frame loop (physics, navigation, animation, rendering, preferences).
class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual void physicsStep(float /*fixedStep*/) {}
  virtual void input() {}
  virtual void animate(float /*frameTime*/) {}
  virtual void render() {}
  virtual void endOfFrame() {}
  // Before the scene objects of a load are destroyed and after the new ones exist.
  virtual void beforeSceneUnload() {}
  virtual void afterSceneLoad() {}
};

struct WorldSettings {
  float fixedStep = 0.02f;
  float maximumFrameTime = 0.3333333f;
  // Frame time of the very first frame, whatever real time says.
  float firstFrameTime = 0.02f;
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the static helpers (Time, find functions, singletons) refer to: the most recently constructed
  // one still alive, whatever order worlds are destroyed in.
  static World* current();
  static World& require();

  // ---- Frame loop ----
  // Runs one frame in which realFrameSeconds of real time passed since the previous one.
  void tick(double realFrameSeconds);
  const TimeState& time() const { return time_; }
  TimeState& mutableTime() { return time_; }
  // Services the world does not own (the host's own, e.g. preferences). They must be removed before they die.
  void addService(FrameService* service);
  void removeService(FrameService* service);

  // ---- Owned services ----
  // The world's service of type T, made on first use (from the world, World&, if T takes one) and destroyed with
  // the world, after its objects: physics, navigation, animation, graphics. Frame phases run services in the
  // order they were made, so a host makes them up front in the order it wants.
  template <class T>
  T& service() {
    if (T* existing = findService<T>()) return *existing;
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, World&>) {
      made = std::make_unique<T>(*this);
    } else {
      made = std::make_unique<T>();
    }
    T& result = *made;
    adoptService(typeid(T), std::move(made));
    return result;
  }
  // Destroys the world's service of type T now, if there is one (hosts and tests that replace a service).
  template <class T>
  void destroyService() {
    for (auto it = ownedServices_.begin(); it != ownedServices_.end(); ++it) {
      if (it->type != typeid(T)) continue;
      std::unique_ptr<FrameService> service = std::move(it->service);
      ownedServices_.erase(it);
      removeService(service.get());
      return;
    }
  }
  // The world's service of type T, or nullptr when none was made.
  template <class T>
  T* findService() const {
    for (const OwnedService& s : ownedServices_) {
      if (s.type == typeid(T)) return static_cast<T*>(s.service.get());
    }
    return nullptr;
  }

  // ---- Objects ----
  // A new active root object in the active scene (in the loading scene while a scene is being built).
  SceneObject& createObject(std::string name = "New Object");
  // A new root object in a given scene (loaders building a scene or a template). Hooks run only if the scene is
  // live and the object active.
  SceneObject& createObjectInScene(Scene& scene, std::string name, bool active = true);
  // Deferred: carried out at the next destroy point (see the frame steps), delaySeconds of game time later.
  // Destroying a scene object destroys its children; destroying a component removes only it.
  void destroy(Object* target, float delaySeconds = 0.0f);
  // Carried out inside the call.
  // Either way, the hooks and destructors of what is destroyed may create, destroy, clone and re-parent objects and
  // raise events; memory is released at the end of the frame (destructors run then), in rounds that take what
  // destructors destroy in turn.
  void destroyNow(Object* target);
  // Moves a root object (and its subtree) to the keep-alive scene. Non-root objects: a warning, nothing done.
  void keepAlive(SceneObject& object);

  // ---- Clone ----
  // The whole hierarchy with every component; authored fields copied; references into the clone remapped.
  // The root clone is named "<name>(Clone)". Active clones get onCreate/onEnable before this returns.
  // Cloning a template leaves its inactive dormantInClones objects dormant (see scene_object.hpp) when they are the
  // last children of their parent and no reference crosses their border except to the object itself (checked once
  // per template); cloning a clone keeps its dormant objects dormant.
  // A parent whose destroy is under way (the call comes from its onDisable, onDestroy or a destructor) takes the
  // clone down with it: the clone is returned already destroyed, none of its hooks having run (see setParent).
  SceneObject& instantiate(const SceneObject& original);
  SceneObject& instantiate(const SceneObject& original, Transform* parent, bool keepWorldPose = false);
  SceneObject& instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);
  // Cloning a component clones its scene object and returns the clone's matching component.
  template <class T>
  T& instantiate(const T& component, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
    // A map per call: hooks that run inside the clone may clone again.
    CloneMap map;
    cloneAt(component.sceneObject(), position, rotation, parent, map);
    return matchingComponent(component, map);
  }
  template <class T>
  T& instantiate(const T& component) {
    const Transform& t = component.sceneObject().transform();
    return instantiate(component, t.position(), t.rotation());
  }

  // ---- Lookup (live scenes, active objects only unless stated; creation order) ----
  // A '/' walks the hierarchy; a leading '/' means a root.
  SceneObject* find(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  // Throws std::invalid_argument for an empty tag.
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  // Indexed by component type: the cost is that of the components of matching types, not of every object.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    T* best = nullptr;
    forEachOfType<T>([&](Component& c, T& t) {
      if (!isSearchable(c.sceneObject(), includeInactive)) return;
      if (!best || before(c, *best)) best = &t;
    });
    return best;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<std::pair<Component*, T*>> found;
    forEachOfType<T>([&](Component& c, T& t) {
      if (isSearchable(c.sceneObject(), includeInactive)) found.emplace_back(&c, &t);
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return before(*a.first, *b.first); });
    std::vector<T*> result;
    result.reserve(found.size());
    for (const auto& [c, t] : found) result.push_back(t);
    return result;
  }
  std::vector<SceneObject*> rootObjects(const Scene& scene) const;
  std::size_t objectCount() const;

  // ---- Scenes ----
  void setBuildScenes(std::vector<SceneSource> sources);
  int buildSceneCount() const { return static_cast<int>(buildScenes_.size()); }
  // In place of every loaded scene except the keep-alive one; carried out at the start of the next frame.
  // Forces any held background load to complete first.
  void loadScene(int buildIndex);
  std::shared_ptr<SceneLoadOperation> loadSceneInBackground(int buildIndex);
  void reloadActiveScene();
  // Builds a scene now, outside the frame loop (start-up, tests). Returns false and logs on a refused scene.
  // Called while runtime code runs (inside tick, a hook or a routine) it would free the caller under its feet:
  // then it logs an error and turns into loadScene (carried out at the start of the next frame), returning true.
  bool loadSceneNow(int buildIndex);
  // Makes an empty live scene active (tests that build objects in code).
  Scene& createEmptyScene(std::string name = "Untitled");
  Scene* activeScene() const { return activeScene_; }
  Scene& keepAliveScene() { return *keepAliveScene_; }
  // The scene that holds templates: never live, never searched.
  Scene& templateScene() { return *templateScene_; }
  bool sceneLoadPending() const { return pendingLoad_ >= 0; }
  // The last error from refusing a scene.
  const std::string& lastSceneError() const { return lastSceneError_; }
  // The types scene files may name: the process-wide registry the modules' registerTypes fill, unless a world is
  // given its own (a test of what a program that forgot a module would see).
  const TypeRegistry& types() const { return *types_; }
  void useTypes(const TypeRegistry& registry) { types_ = &registry; }

  // ---- Internal (used by the scene module itself) ----
  RoutineScheduler& scheduler() { return *scheduler_; }
  void onComponentAdded(Component& component);
  void onActiveChanged(SceneObject& object);
  void onParentChanged(SceneObject& object);
  void onEnabledChanged(Component& component, bool enabled);
  std::uint64_t frameCount() const { return time_.frameCount; }
  void onTagChanged(SceneObject& object, const std::string& previous);
  // Object slots visited by destruction, unload and the compaction after them since the world was made. Tests use
  // it to check that destroying D objects costs work in proportion to D, not to every object.
  std::uint64_t destructionWork() const { return destructionWork_; }
  // Makes a dormant object, taken out of its parent's dormant list, from its template, in place (it stays
  // inactive, so no hook runs): Transform::wakeDormantChildren calls it.
  void materialise(std::unique_ptr<SceneObject> sleeper, const SceneObject* source, Transform& parent);
  // True while runtime-called code (a hook, a routine, a frame) runs.
  bool runningUserCode() const { return userCodeDepth_ > 0; }
  struct UserCodeScope {
    explicit UserCodeScope(World& w) : world(w) { ++world.userCodeDepth_; }
    ~UserCodeScope() { --world.userCodeDepth_; }
    UserCodeScope(const UserCodeScope&) = delete;
    UserCodeScope& operator=(const UserCodeScope&) = delete;
    World& world;
  };

 private:
  friend class SceneObject;
  friend class RoutineScheduler;

  template <class T>
  static T& matchingComponent(const T& original, const CloneMap& map) {
    Object* mapped = map.remap(const_cast<T*>(&original));
    T* clone = mapped == &original ? nullptr : dynamic_cast<T*>(mapped);
    if (!clone) throw std::logic_error("The component '" + original.name() + "' could not be cloned");
    return *clone;
  }
  SceneObject& cloneAt(const SceneObject& original, const Vec3& position, const Quat& rotation, Transform* parent,
                       CloneMap& map);

  bool isSearchable(const SceneObject& object, bool includeInactive) const;
  // Creation order of components: by scene object, then by order on the object.
  static bool before(const Component& a, const Component& b);
  // Calls f(component, T&) for every live component whose type is or derives from T.
  template <class T, class F>
  void forEachOfType(F&& f) const {
    for (const TypeBucket& bucket : typeBuckets_) {
      if (bucket.members.empty()) continue;
      T* probe = dynamic_cast<T*>(bucket.members.front());
      if (!probe) continue;
      for (Component* c : bucket.members) {
        if (!c->alive()) continue;
        if constexpr (std::is_base_of_v<Component, T>) {
          f(*c, *static_cast<T*>(c));
        } else {
          f(*c, *dynamic_cast<T*>(c));
        }
      }
    }
  }
  void indexComponent(Component& component);
  void unindexComponent(Component& component);
  void indexTag(SceneObject& object);
  void unindexTag(SceneObject& object, const std::string& tag);
  void adoptService(const std::type_info& type, std::unique_ptr<FrameService> service);
  SceneObject& cloneHierarchy(const SceneObject& original, CloneMap& map);
  struct ClonePair {
    const Component* from;
    Component* to;
  };
  struct DormancyPlan;
  // Copies `from` (components, then children) into `to`, a new object with its transform; `plan` tells the
  // template objects that may stay dormant in this clone (nullptr: none).
  void copyInto(const SceneObject& from, SceneObject& to, Scene& scene, CloneMap& map, std::vector<ClonePair>& pairs,
                const DormancyPlan* plan);
  // A dormant child made from `source`, last among parent's dormant children, with a stand-in object for `like`
  // (a template object, or a dormant object of the clone being cloned) when something refers to it (like not
  // null); a child nothing refers to is only its template until it is looked up.
  void addSleeper(const SceneObject* like, const Ref<SceneObject>& source, Transform& parent, CloneMap& map);
  // An inactive object with like's name, tag and layer ("Dormant" and defaults without one), its tag indexed, in
  // no list and with no transform yet: a dormant object's stand-in, or the start of one being made.
  std::unique_ptr<SceneObject> makeBare(const SceneObject* like, Scene* scene);
  // What a template's clones may leave dormant (nullptr when nothing), worked out once.
  const DormancyPlan* dormancyOf(const SceneObject& original);
  // Destroys an object's dormant children (no hooks: nothing of them ran).
  void buryDormant(Transform& parent);

  // Activation.
  void refreshActiveInHierarchy(SceneObject& object, bool parentActive, std::vector<SceneObject*>& turnedOn,
                                std::vector<SceneObject*>& turnedOff);
  void runActivation(const std::vector<SceneObject*>& turnedOn);
  void runDeactivation(const std::vector<SceneObject*>& turnedOff);
  void createAndEnable(Component& component);
  void joinHookLists(Component& component);
  void leaveHookLists(Component& component);
  void setActiveAndEnabled(Component& component, bool value);
  void queueStart(Component& component);
  void runPendingStarts();

  // Per-frame hook lists, by hook order then join order.
  struct HookList {
    std::map<int, std::vector<Component*>> buckets;
    int dead = 0;
    int walking = 0;
  };
  void walk(HookList& list, int slot, void (Component::*hook)());
  void compact(HookList& list, int slot);

  // Destruction.
  struct PendingDestroy {
    std::shared_ptr<detail::Liveness> life;
    Object* target;
    double dueTime;
  };
  void flushDestroys();
  void destroyObjectTree(SceneObject& root);
  void detachFromParent(SceneObject& root);
  void compactObjects();
  void destroyComponent(Component& component, bool detach);
  void releaseDestroyed();
  void freeGraveyard();

  // Scenes.
  void performPendingLoad();
  bool buildScene(int buildIndex);
  void unloadScenes();

  WorldSettings settings_;
  TimeState time_;
  std::unique_ptr<RoutineScheduler> scheduler_;
  std::vector<FrameService*> services_;

  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; null slots are compacted
  // Per template root (by its identity): the objects its clones may leave dormant.
  struct DormancyPlan {
    Ref<SceneObject> root;
    std::vector<const SceneObject*> sleepers;
    std::vector<const SceneObject*> referenced;  // the sleepers something else in the template refers to
  };
  std::unordered_map<const void*, DormancyPlan> dormancyPlans_;
  std::size_t nullObjects_ = 0;
  std::uint64_t destructionWork_ = 0;
  int userCodeDepth_ = 0;
  // Components by exact type (one bucket per TypeInfo, unordered inside), for lookups by type.
  struct TypeBucket {
    const TypeInfo* type = nullptr;
    std::vector<Component*> members;
  };
  std::vector<TypeBucket> typeBuckets_;
  std::unordered_map<const TypeInfo*, std::size_t> bucketOfType_;
  // Objects by tag, in creation order (instance id). "Untagged" is not indexed: it is searched by walking.
  std::unordered_map<std::string, std::map<std::uint64_t, SceneObject*>> tagIndex_;
  // Parents whose child lists hold children destroyed in the current batch.
  std::unordered_set<Transform*> parentsToCompact_;
  int destroyBatch_ = 0;
  struct OwnedService {
    std::type_index type;
    std::unique_ptr<FrameService> service;
  };
  std::vector<OwnedService> ownedServices_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* keepAliveScene_ = nullptr;
  Scene* templateScene_ = nullptr;
  Scene* buildingScene_ = nullptr;
  std::uint64_t nextSceneHandle_ = 1;

  HookList updateList_, afterUpdateList_, physicsList_;
  std::vector<Ref<Component>> pendingStarts_;
  std::uint64_t nextJoinOrder_ = 1;
  std::uint64_t walkLimit_ = 0;  // components that joined at or after this do not run in the current walk

  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;

  std::vector<SceneSource> buildScenes_;
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<SceneLoadOperation>> backgroundLoads_;
  std::string lastSceneError_;
  const TypeRegistry* types_ = &TypeRegistry::global();
  bool firstFrame_ = true;
};

}  // namespace engine
