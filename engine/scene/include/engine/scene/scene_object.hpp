#pragma once
// SceneObject: a named object of a scene with a tag, a layer, an active flag, a transform and components.
// It owns its transform and components; the world owns scene objects. Create them with World::createObject
// (or by loading a scene or cloning); destroy them with World::destroy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/type_of.hpp"

namespace engine {

struct Scene;

class SceneObject : public Object {
 public:
  ~SceneObject() override;

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  // The object's own flag.
  bool activeSelf() const { return active_; }
  // True only if this object, all its ancestors and its scene are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs onCreate/onEnable or onDisable (and stops routines) where "active in hierarchy" changes.
  void setActive(bool active);

  // Adds a component; if the object is active in the hierarchy, its onCreate and onEnable run inside this call.
  // On an object being destroyed (from onDisable, onDestroy or a destructor) the component is destroyed with it.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    attach(std::move(component), typeOf<T>());
    return result;
  }
  // Adds a component of a reflected type by its registry entry (data loading).
  Component* addComponent(const TypeInfo& type);

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) found.push_back(t);
    }
    return found;
  }
  // Depth-first, this object first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // "Name (SceneObject)": how logs print an object.
  std::string describe() const;
  // Whether the object survives scene loads (World::keepAlive).
  bool keptAlive() const;

 private:
  friend class World;
  friend class Transform;
  SceneObject(World& world, std::string name, Scene* scene);
  void attach(std::unique_ptr<Component> component, const TypeInfo& type);

  World* world_;
  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  std::size_t slot_ = 0;  // index in the world's object list
};

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = getComponent<T>()) return own;
  for (Transform* child : transform_->children()) {
    if (T* found = child->sceneObject().getComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (T* own : getComponents<T>()) found.push_back(own);
  for (Transform* child : transform_->children()) {
    for (T* t : child->sceneObject().getComponentsInChildren<T>(includeInactive)) found.push_back(t);
  }
  return found;
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (T* found = t->sceneObject().getComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}
template <class T>
std::vector<T*> Component::getComponents() const {
  return owner_->getComponents<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return owner_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
  return owner_->getComponentInParent<T>();
}

}  // namespace engine
