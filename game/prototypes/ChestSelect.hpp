#pragma once
// ChestSelect: a chest button. Chest() (a button's click action, "Chest") hides the chest's own image widget and
// shows the opened chest (`open`) and its particles (`parti`).
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class ChestSelect : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> open;
  engine::Ref<engine::SceneObject> parti;

  void Chest();
};
