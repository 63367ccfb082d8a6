#pragma once
// PoolDefinition: how one kind's pool is built: the template each object is cloned from and how many objects the
// pool starts with.
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"

struct PoolDefinition {
  engine::Ref<engine::SceneObject> Prefab;  // a template (content/templates), not an object of the scene
  int Quantity = 0;
};
