#include "game/core/InputManager.hpp"

#include "engine/input/current_input.hpp"
#include "engine/scene/reflect.hpp"

namespace {
engine::Vec3 pointerPosition3(const engine::Input& input) {
  const engine::Vec2 p = input.pointerPosition();
  return {p.x, p.y, 0.0f};
}
}  // namespace

void InputManager::onUpdate() {
  const engine::Input& pointer = engine::CurrentInput::get();
  const engine::Vec3 position = pointerPosition3(pointer);
  // The input phase marked the press if it went down on the UI; it stays the UI's until its release frame.
  m_PressOnUi = pointer.pointerOnUi();
  if (m_PressOnUi) {
    m_DeltaDrag = engine::Vec3(0.0f);
    m_Drag *= kDecayPerFrame;
    m_DampedDrag *= kDecayPerFrame;
    return;
  }
  if (pointer.pointerDown()) {
    m_InputDownPosition = position;
    m_LastInputPosition = position;
  }
  if (pointer.pointerHeld()) {
    m_Drag = position - m_InputDownPosition;
    m_DeltaDrag = position - m_LastInputPosition;
    m_DampedDrag += m_DeltaDrag * m_Sensitivity;
    m_LastInputPosition = position;
  }
  if (pointer.pointerUp()) m_DeltaDrag = engine::Vec3(0.0f);
  m_Drag *= kDecayPerFrame;
  m_DampedDrag *= kDecayPerFrame;
}

engine::Vec3 InputManager::RatioDrag() const {
  const float width = engine::CurrentInput::get().screenSize().x;
  // No screen (a world without a host): no share of it.
  if (!(width > 0.0f)) return engine::Vec3(0.0f);
  return m_DeltaDrag / width / kRatioWidthShare;
}

bool InputManager::IsInputDown() const { return engine::CurrentInput::get().pointerHeld() && !m_PressOnUi; }

engine::Vec3 InputManager::TouchPosition() const { return pointerPosition3(engine::CurrentInput::get()); }

ENGINE_REGISTER_TYPE(InputManager, "InputManager", [](auto& t) {
  InputManager::describeSingletonFields(t);
  t.field("m_Sensitivity", &InputManager::m_Sensitivity);
})
