/*
 * Reaches children of a scene object through its transform, and copies a component by walking the
 * field list of its runtime type, so no code per component type is needed.
 */
#include "game/vorlan/utilities/SceneObjectExtensions.hpp"

#include <stdexcept>

#include "engine/scene/type_info.hpp"
#include "game/vorlan/utilities/TransformExtensions.hpp"

engine::Transform& SceneObjectExtensions::GetChild(engine::SceneObject& GO, int childIndex) {
  return *GO.transform().child(childIndex);
}

engine::Transform& SceneObjectExtensions::GetChild(engine::SceneObject& GO, const std::vector<int>& childrenIndex) {
  return TransformExtensions::GetChild(GO.transform(), childrenIndex);
}

engine::Component& SceneObjectExtensions::CopyComponent(engine::SceneObject& destination,
                                                        const engine::Component& original) {
  const engine::TypeInfo& type = original.typeInfo();
  engine::Component* copy = destination.addComponent(type);
  if (!copy) throw std::logic_error("CopyComponent: the type '" + type.name + "' cannot be created by the registry");
  const engine::CloneMap sameReferences;
  // Each field's own copy function moves the value from original to copy. The map is empty, so no
  // reference has a replacement listed in it.
  for (const engine::FieldInfo& field : type.fields) field.copy(&original, copy, sameReferences);
  return *copy;
}
