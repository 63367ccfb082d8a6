#pragma once
// What the host hands the UI for each pointer change (UiPointerEvent), and what handlers receive
// (PointerEventData). Positions are screen pixels, y up, origin bottom-left.
#include "engine/math/types.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::ui {

enum class PointerPhase {
  Down,    // the pointer touched or its button went down
  Move,    // it moved while down (moves of a pointer that is not down are ignored)
  Up,      // it lifted
  Cancel,  // the system took it away: handled like Up without a click
};

struct UiPointerEvent {
  int pointerId = 0;
  Vec2 position{0.0f, 0.0f};
  PointerPhase phase = PointerPhase::Down;
};

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f, 0.0f};       // now
  Vec2 delta{0.0f, 0.0f};          // since this pointer's previous event
  Vec2 pressPosition{0.0f, 0.0f};  // where it went down
  bool dragging = false;
  Ref<SceneObject> hitObject;    // the topmost raycast target under the pointer now; absent over no UI
  Ref<SceneObject> pressObject;  // the object that took the pointer-down (or the click, lacking a down handler)
  Ref<SceneObject> dragObject;   // the object that takes the drag
};

}  // namespace engine::ui
