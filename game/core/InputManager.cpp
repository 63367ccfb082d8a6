/*
 * Turns the pointer, the keys and the stick into one set of drag vectors, once per frame. onUpdate
 * lets the keyboard helper handle pausing and focus first, then takes either a UI press, a pointer
 * drag or key steering, and ends with the decay. The getters return what the last onUpdate stored,
 * except that pointer position, held state and screen width are read live.
 */
#include "game/core/InputManager.hpp"

#include <algorithm>

#include "engine/input/current_input.hpp"
#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

namespace {
engine::Vec3 pointerPosition3(const engine::Input& input) {
  const engine::Vec2 p = input.pointerPosition();
  return {p.x, p.y, 0.0f};
}
}  // namespace

// Opposite keys cancel, and W with Up still counts as 1 because of the clamp. D with W gives (1,
// 1), of length 1.41, which is scaled to (0.71, 0.71) so diagonals are no stronger. A stick below
// the dead zone counts as zero; above it the value is used unscaled.
engine::Vec2 InputManager::steering(const engine::Input& input) const {
  auto held = [&](engine::Key k) { return input.keyHeld(k) ? 1.0f : 0.0f; };
  using engine::Key;
  engine::Vec2 keys(held(Key::D) - held(Key::A), held(Key::W) - held(Key::S));
  if (!m_Keyboard.arrowsTaken())
    keys += engine::Vec2(held(Key::Right) - held(Key::Left), held(Key::Up) - held(Key::Down));
  keys = glm::clamp(keys, engine::Vec2(-1.0f), engine::Vec2(1.0f));
  engine::Vec2 stick = input.stick();
  if (glm::length(stick) < kStickDeadZone) stick = engine::Vec2(0.0f);
  engine::Vec2 direction = keys + stick;
  const float length = glm::length(direction);
  return length > 1.0f ? direction / length : direction;
}

// Leaves the pause if one is on, since the time scale is shared by the process and would otherwise
// stay at zero.
void InputManager::onDestroy() { m_Keyboard.resume(); }

void InputManager::onUpdate() {
  const engine::Input& pointer = engine::CurrentInput::get();
  // Must run before steering is computed: paused() and arrowsTaken() are read below and have to
  // describe this frame.
  m_Keyboard.update(world(), pointer);
  const engine::Vec3 position = pointerPosition3(pointer);
  // The input phase marked the press if it went down on the UI; it stays the UI's until its release frame.
  m_PressOnUi = pointer.pointerOnUi();
  if (m_PressOnUi) {
    m_KeySteering = false;
    m_DeltaDrag = engine::Vec3(0.0f);
    m_Drag *= kDecayPerFrame;
    m_DampedDrag *= kDecayPerFrame;
    return;
  }
  if (pointer.pointerDown()) {
    m_InputDownPosition = position;
    // Makes the movement of the down frame zero instead of a jump from the previous press.
    m_LastInputPosition = position;
  }
  if (pointer.pointerHeld()) {
    m_Drag = position - m_InputDownPosition;
    m_DeltaDrag = position - m_LastInputPosition;
    m_DampedDrag += m_DeltaDrag * m_Sensitivity;
    m_LastInputPosition = position;
  }
  if (pointer.pointerUp()) m_DeltaDrag = engine::Vec3(0.0f);
  // Keys and the stick, unless a finger steers.
  const engine::Vec2 keys = m_Keyboard.paused() ? engine::Vec2(0.0f) : steering(pointer);
  m_KeySteering = !pointer.pointerHeld() && glm::length(keys) > 0.0f;
  if (m_KeySteering) {
    const engine::Vec2 screen = pointer.screenSize();
    const float side = std::min(screen.x, screen.y);
    // On a 1080 x 1920 screen the reach is 0.2 x 1080 = 216 pixels, and Drag reads 194.4 after the
    // decay at sensitivity 1. The 1080 stands in when there is no screen size.
    const float reach = kKeyDragShare * (side > 0.0f ? side : 1080.0f);
    m_Drag = engine::Vec3(keys * reach, 0.0f);
    m_DeltaDrag = engine::Vec3(0.0f);
  }
  m_Drag *= kDecayPerFrame;
  m_DampedDrag *= kDecayPerFrame;
}

// On a screen 1000 pixels wide, a movement of 80 pixels gives 80 / 1000 / 0.8 = 0.1.
engine::Vec3 InputManager::RatioDrag() const {
  const float width = engine::CurrentInput::get().screenSize().x;
  // No screen (a world without a host): no share of it.
  if (!(width > 0.0f)) return engine::Vec3(0.0f);
  return m_DeltaDrag / width / kRatioWidthShare;
}

bool InputManager::IsInputDown() const {
  return (engine::CurrentInput::get().pointerHeld() && !m_PressOnUi) || m_KeySteering;
}

engine::Vec3 InputManager::TouchPosition() const { return pointerPosition3(engine::CurrentInput::get()); }

void game::detail::registerInputManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<InputManager>(registry, "InputManager", [](auto& t) {
    InputManager::describeSingletonFields(t);
    t.field("m_Sensitivity", &InputManager::m_Sensitivity);
  });
}
