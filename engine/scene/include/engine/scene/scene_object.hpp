#pragma once
// SceneObject: a named object of a scene with a tag, a layer, an active flag, a transform and components.
// It owns its transform and components; the world owns scene objects. Create them with World::createObject
// (or by loading a scene or cloning); destroy them with World::destroy.
//
// Dormant objects: an inactive object of a template marked dormantInClones is not made in a clone until something
// needs it. The clone holds a small stand-in (this class, with no transform and no components, outside the world's
// object list and its count) that a reference may point at like at any object; it is made from the template, in
// place and keeping its identity, the first time it is activated, asked for its transform or components, given a
// component, or looked up among its parent's children. Until then it costs neither memory for its parts nor work.
// The template must not change while clones of it hold dormant objects (they are made from what it is then).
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

  Transform& transform() {
    if (dormantParent_) wake();
    return *transform_;
  }
  const Transform& transform() const {
    if (dormantParent_) wake();
    return *transform_;
  }
  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }

  // Renames the object and its components, which carry its name (a clone's root is renamed after its components
  // are copied).
  void setName(std::string name);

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
  // Not made yet (see the top of this file); whatever asks for its parts makes it.
  bool dormant() const { return dormantParent_ != nullptr; }
  // Authored on template objects: while inactive, clones leave this object (and what is below it) dormant, unless
  // references cross its border other than to the object itself (World::instantiate checks the template once).
  bool dormantInClones() const { return dormantInClones_; }
  void setDormantInClones(bool dormant) { dormantInClones_ = dormant; }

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
    if (dormantParent_) wake();
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    if (dormantParent_) wake();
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

  const std::vector<std::unique_ptr<Component>>& components() const {
    if (dormantParent_) wake();
    return components_;
  }
  // "Name (SceneObject)": how logs print an object.
  std::string describe() const;
  // Whether the object survives scene loads (World::keepAlive).
  bool keptAlive() const;

 private:
  friend class World;
  friend class Transform;
  SceneObject(World& world, std::string name, Scene* scene);
  void attach(std::unique_ptr<Component> component, const TypeInfo& type);
  // Makes a dormant object (and its dormant elder siblings, which stay before it) from its template.
  void wake() const;

  World* world_;
  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  bool dormantInClones_ = false;
  std::size_t slot_ = 0;                // index in the world's object list
  Transform* dormantParent_ = nullptr;  // set only while dormant: the parent it is made under
};

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = getComponent<T>()) return own;
  // Dormant children are inactive: only a search that includes inactive objects needs them made.
  for (Transform* child : includeInactive ? transform().children() : transform_->children_) {
    if (T* found = child->sceneObject().getComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (T* own : getComponents<T>()) found.push_back(own);
  for (Transform* child : includeInactive ? transform().children() : transform_->children_) {
    for (T* t : child->sceneObject().getComponentsInChildren<T>(includeInactive)) found.push_back(t);
  }
  return found;
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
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
