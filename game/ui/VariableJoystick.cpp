/*
 * Adds three ways of placing the background to the engine's joystick: it stays put, moves to the
 * press, or also follows a long drag. onStart records the home position and applies the mode.
 * After that the pointer and input overrides move, show or hide the background according to
 * joystickType, then pass the event to the base class, which they all rely on for the stick
 * itself.
 */
#include "game/ui/VariableJoystick.hpp"

#include <cmath>
#include <string>

#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/type_registration.hpp"

template <>
struct engine::EnumNames<JoystickType> {
  static constexpr std::array<std::pair<JoystickType, const char*>, 3> names{{
      {JoystickType::Fixed, "Fixed"},
      {JoystickType::Floating, "Floating"},
      {JoystickType::Dynamic, "Dynamic"},
  }};
};

void VariableJoystick::SetMoveThreshold(float value) { moveThreshold = std::abs(value); }

void VariableJoystick::onStart() {
  Joystick::onStart();
  // Where there is a background, its place in the scene replaces any fixedPosition loaded from the
  // registered field.
  if (engine::ui::RectTransform* bg = background()) fixedPosition = bg->anchoredPosition();
  SetMode(joystickType);
}

void VariableJoystick::SetMode(JoystickType type) {
  joystickType = type;
  engine::ui::RectTransform* bg = background();
  if (!bg) return;
  if (type == JoystickType::Fixed) {
    // The other modes may have moved the background, so it is put back to the recorded position.
    bg->setAnchoredPosition(fixedPosition);
    showBackground(visible());
  } else {
    // Outside Fixed mode the background stays hidden until a press shows it.
    showBackground(false);
  }
}

// Takes the event by value because the routine outlives the call that starts it; a reference could
// dangle after the wait.
engine::Routine VariableJoystick::SetAnchoredPosition(engine::ui::PointerEventData eventData) {
  co_await engine::endOfFrame();
  // Looked up after the wait, as the background may have gone in the meantime.
  engine::ui::RectTransform* bg = background();
  if (!bg) co_return;
  const engine::Vec2 position = screenPointToAnchoredPosition(eventData.position);
  bg->setAnchoredPosition(position);
  engine::log::info("(" + std::to_string(position.x) + ", " + std::to_string(position.y) + ")");
}

void VariableJoystick::onPointerDown(const engine::ui::PointerEventData& event) {
  if (joystickType != JoystickType::Fixed) {
    // The move waits for the end of the frame, so the base class handles this press before the
    // background reaches the pointer.
    startRoutine(SetAnchoredPosition(event));
    showBackground(true);
  }
  Joystick::onPointerDown(event);
}

void VariableJoystick::onPointerUp(const engine::ui::PointerEventData& event) {
  if (joystickType != JoystickType::Fixed) showBackground(false);
  Joystick::onPointerUp(event);
}

void VariableJoystick::handleInput(float magnitude, const engine::Vec2& normalised, const engine::Vec2& radius) {
  if (joystickType == JoystickType::Dynamic && magnitude > moveThreshold) {
    if (engine::ui::RectTransform* bg = background()) {
      // Moves by the part of the drag beyond the threshold. With a threshold of 1, a magnitude of
      // 1.5 straight to the right and a radius of 100, the background shifts 50 to the right.
      bg->setAnchoredPosition(bg->anchoredPosition() + normalised * (magnitude - moveThreshold) * radius);
    }
  }
  Joystick::handleInput(magnitude, normalised, radius);
}

void VariableJoystick::showBackground(bool shown) {
  if (engine::ui::RectTransform* bg = background()) bg->sceneObject().setActive(shown);
}

void game::detail::registerVariableJoystickTypes(engine::TypeRegistry& registry) {
  engine::registerType<VariableJoystick>(registry, "VariableJoystick", [](auto& t) {
    engine::ui::Joystick::describe(t);
    t.field("moveThreshold", &VariableJoystick::moveThreshold);
    t.field("joystickType", &VariableJoystick::joystickType);
    t.field("fixedPosition", &VariableJoystick::fixedPosition);
  });
}
