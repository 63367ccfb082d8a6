#pragma once
// Component: behaviour attached to a scene object. The runtime calls its hooks in a fixed order (world.hpp gives
// the steps of a frame); override only those you need, the others cost nothing per frame.
//
// | hook            | when                                                                                  |
// |-----------------|---------------------------------------------------------------------------------------|
// | onCreate        | once, when its object first becomes active in the hierarchy (even if disabled);        |
// |                 | inside the call that loads, clones, adds or activates                                  |
// | onEnable        | right after onCreate if enabled, and whenever "enabled and active" turns true         |
// | onStart         | once, before its first onUpdate, only while enabled                                   |
// | onPhysicsStep   | every fixed step (0.02 s of game time), enabled components only                         |
// | onUpdate        | every frame, enabled components only, by hook order then by join order               |
// | onAfterUpdate   | every frame after routines and animation                                              |
// | onDisable       | when "enabled and active" turns false, and before onDestroy                            |
// | onDestroy       | when destroyed, if onCreate ran                                                        |
//
// Hook order: a type may declare `static constexpr int kHookOrder = -50;` (lower first, default 0). It orders
// onCreate/onEnable batches, onStart, onUpdate, onAfterUpdate and onPhysicsStep across types.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"

namespace engine {

class SceneObject;
class Transform;
class World;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  // False only for a component never added to a scene object.
  bool attached() const { return owner_ != nullptr; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and its scene object active in the hierarchy.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  // Sibling components (on the same scene object).
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Runs the routine now, up to its first wait, and hosts it on this component. On a component whose scene
  // object is inactive in the hierarchy nothing runs, an error is logged and a null handle is returned.
  RoutineHandle startRoutine(Routine routine);
  // Stops a routine this component started; a finished or foreign routine is left alone.
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();
  std::size_t runningRoutineCount() const { return routines_.size(); }

  // Hooks. Public so that the hook-detection in typeOf<T>() can see overrides; call them only from the runtime.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onPhysicsStep() {}
  virtual void onUpdate() {}
  virtual void onAfterUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 protected:
  Component() = default;

 private:
  friend class World;
  friend class SceneObject;
  friend struct RoutineState;
  friend class RoutineScheduler;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool created_ = false;  // onCreate ran
  bool started_ = false;  // onStart ran
  bool startQueued_ = false;
  bool destroying_ = false;
  bool indexed_ = false;
  bool hostsElsewhere_ = false;     // some of its member routines run on other hosts (kept by the scheduler)
  std::uint64_t joinOrder_ = 0;     // when it joined the hook lists; orders hooks within one hook order
  int listSlot_[3] = {-1, -1, -1};  // index in the update, after-update and physics-step lists
  std::uint32_t typeBucket_ = 0;    // the world's bucket of its type, and its index in it
  std::uint32_t typeSlot_ = 0;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  void stopRoutinesHostedElsewhere();
};

}  // namespace engine
