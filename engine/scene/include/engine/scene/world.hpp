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
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"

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
  // one still alive.
  static World* current();
  static World& require();

  // ---- Frame loop ----
  // Runs one frame in which realFrameSeconds of real time passed since the previous one.
  void tick(double realFrameSeconds);
  const TimeState& time() const { return time_; }
  TimeState& mutableTime() { return time_; }
  void addService(FrameService* service);
  void removeService(FrameService* service);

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
  void destroyNow(Object* target);
  // Moves a root object (and its subtree) to the keep-alive scene. Non-root objects: a warning, nothing done.
  void keepAlive(SceneObject& object);

  // ---- Clone ----
  // The whole hierarchy with every component; authored fields copied; references into the clone remapped.
  // The root clone is named "<name>(Clone)". Active clones get onCreate/onEnable before this returns.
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
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (SceneObject* o : objectsInOrder()) {
      if (!isSearchable(*o, includeInactive)) continue;
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (SceneObject* o : objectsInOrder()) {
      if (!isSearchable(*o, includeInactive)) continue;
      for (T* t : o->getComponents<T>()) found.push_back(t);
    }
    return found;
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

  // ---- Internal (used by the scene module itself) ----
  RoutineScheduler& scheduler() { return *scheduler_; }
  void onComponentAdded(Component& component);
  void onActiveChanged(SceneObject& object);
  void onParentChanged(SceneObject& object);
  void onEnabledChanged(Component& component, bool enabled);
  std::uint64_t frameCount() const { return time_.frameCount; }

 private:
  friend class SceneObject;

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
  std::vector<SceneObject*> objectsInOrder() const;
  SceneObject& cloneHierarchy(const SceneObject& original, CloneMap& map);

  // Activation.
  void refreshActiveInHierarchy(SceneObject& root, bool parentActive, std::vector<SceneObject*>& turnedOn,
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
  void destroyObjectTree(SceneObject& object);
  void destroyComponent(Component& component, bool detach);
  void releaseDestroyed();

  // Scenes.
  void performPendingLoad();
  bool buildScene(int buildIndex);
  void unloadScenes();

  WorldSettings settings_;
  TimeState time_;
  std::unique_ptr<RoutineScheduler> scheduler_;
  std::vector<FrameService*> services_;

  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; null slots are compacted
  std::size_t nullObjects_ = 0;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* keepAliveScene_ = nullptr;
  Scene* templateScene_ = nullptr;
  Scene* buildingScene_ = nullptr;
  std::uint64_t nextSceneHandle_ = 1;

  HookList updateList_, afterUpdateList_, physicsList_;
  std::vector<Component*> pendingStarts_;
  std::uint64_t nextJoinOrder_ = 1;
  std::uint64_t walkLimit_ = 0;  // components that joined at or after this do not run in the current walk

  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<std::unique_ptr<SceneObject>> graveyardObjects_;

  std::vector<SceneSource> buildScenes_;
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<SceneLoadOperation>> backgroundLoads_;
  std::string lastSceneError_;
  bool firstFrame_ = true;
  World* previous_ = nullptr;
};

}  // namespace engine
