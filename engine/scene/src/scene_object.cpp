/*
 * Holds a scene object's name, tag, active flag and component list, and passes changes of the last
 * three on to the World, which updates its indexes and runs the hooks. components_ owns the
 * components; attach gives each its owner, type and name before the World hears of it. A dormant
 * object has no components yet, so setActive and attach wake it before they work on it.
 */
#include "engine/scene/scene_object.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, Scene* scene) : world_(&world), scene_(scene) {
  setName(std::move(name));
  typeInfo_ = &typeOf<SceneObject>();
}

void SceneObject::setName(std::string name) {
  for (const auto& component : components_) component->setName(name);  // made ones only: no waking
  Object::setName(std::move(name));
}

SceneObject::~SceneObject() {
  // Newest first, the transform last, and each out of the list before its destructor runs: a destructor that
  // looks at its object (or raises an event that does) sees a consistent list and a transform.
  while (!components_.empty()) {
    std::unique_ptr<Component> last = std::move(components_.back());
    components_.pop_back();
    last.reset();
  }
}

void SceneObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string previous = std::move(tag_);
  tag_ = std::move(tag);
  world_->onTagChanged(*this, previous);
}

void SceneObject::setActive(bool active) {
  if (active_ == active) return;
  if (dormantParent_) wake();
  active_ = active;
  world_->onActiveChanged(*this);
}

void SceneObject::wake() const {
  Transform* parent = dormantParent_;
  const auto& sleepers = *parent->dormant_;
  for (std::size_t i = 0; i < sleepers.size(); ++i) {
    if (sleepers[i].object.get() == this) {
      // Siblings ahead of it in the dormant list are made too, which keeps their order: at index
      // 2, three are made. The list may be gone afterwards, so the loop ends at once.
      parent->wakeDormantChildren(i + 1);
      return;
    }
  }
}

void SceneObject::attach(std::unique_ptr<Component> component, const TypeInfo& type) {
  if (dormantParent_) wake();
  Component& c = *component;
  c.owner_ = this;
  c.typeInfo_ = &type;
  c.setName(name());
  components_.push_back(std::move(component));
  // The World is told last, since onComponentAdded may run onCreate at once, and that hook can
  // look at its object.
  world_->onComponentAdded(c);
}

Component* SceneObject::addComponent(const TypeInfo& type) {
  if (type.kind != TypeKind::Component || !type.create) {
    log::error("Cannot add a component of type '" + type.name + "': it is not a constructible component type");
    return nullptr;
  }
  std::unique_ptr<Object> made = type.create();
  auto* raw = dynamic_cast<Component*>(made.get());
  if (!raw) {
    log::error("Cannot add a component of type '" + type.name + "': its factory made something else");
    return nullptr;
  }
  // attach takes over the same object through `raw`, so `made` must let go of it first.
  made.release();
  attach(std::unique_ptr<Component>(raw), type);
  return raw;
}

std::string SceneObject::describe() const { return name() + " (SceneObject)"; }

bool SceneObject::keptAlive() const { return scene_ && scene_->keepAlive; }

// ---- Component members that need the scene object ----

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->world().onEnabledChanged(*this, enabled);
}

}  // namespace engine
