#pragma once
// componentAs<T>: a component as T, or nullptr. The answer per concrete type is remembered, so the UI's walks over
// every component of every element pay for a dynamic_cast once per type rather than once per visit.
#include <type_traits>
#include <unordered_map>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/type_info.hpp"
#include "engine/scene/type_of.hpp"

namespace engine::ui {

template <class T>
T* componentAs(Component* component) {
  if constexpr (std::is_final_v<T>) {
    // A final type is its own concrete type: comparing the type records is enough.
    return &component->typeInfo() == &typeOf<T>() ? static_cast<T*>(component) : nullptr;
  }
  static std::unordered_map<const TypeInfo*, bool> isA;
  auto [entry, inserted] = isA.try_emplace(&component->typeInfo(), false);
  if (inserted) entry->second = dynamic_cast<T*>(component) != nullptr;
  if (!entry->second) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(component);
  } else {
    return dynamic_cast<T*>(component);  // an interface beside Component
  }
}

// The first live component of the object that is a T.
template <class T>
T* findComponent(const SceneObject& object) {
  for (const auto& c : object.components()) {
    if (T* t = componentAs<T>(c.get()); t && c->alive()) return t;
  }
  return nullptr;
}

}  // namespace engine::ui
