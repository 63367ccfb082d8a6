#pragma once
// ItemPool: one pooled object and whether it may be handed out.
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"

struct ItemPool {
  engine::Ref<engine::SceneObject> ItemObject;
  bool Free = true;
};
