#pragma once
// Scene-object helpers: children by index or index path, and copying a component's authored fields onto another
// object. Nothing is checked: a bad index is the caller's bug.
#include <vector>

#include "engine/scene/scene_object.hpp"

class SceneObjectExtensions {
 public:
  SceneObjectExtensions() = delete;

  static engine::Transform& GetChild(engine::SceneObject& GO, int childIndex);
  static engine::Transform& GetChild(engine::SceneObject& GO, const std::vector<int>& childrenIndex);

  // Adds to destination a new component of original's concrete type (its on-creation hook runs first, as for any
  // added component) and copies into it every registered (authored) field of that type; members that are not
  // registered, public or not, keep their defaults. References are copied as they are. The type must be
  // registered (engine::registerType, called from its module's registerTypes) and have Component as its first base.
  static engine::Component& CopyComponent(engine::SceneObject& destination, const engine::Component& original);
  template <class T>
  static T& CopyComponent(engine::SceneObject& destination, const T& original) {
    return static_cast<T&>(CopyComponent(destination, static_cast<const engine::Component&>(original)));
  }
};
