#include "game/core/InputManager.hpp"

#include "engine/scene/reflect.hpp"
#include "game/core/PointerSource.hpp"

namespace {
engine::Vec3 pointerPosition3(const PointerSource& source) {
  const engine::Vec2 p = source.pointerPosition();
  return {p.x, p.y, 0.0f};
}
}  // namespace

void InputManager::onUpdate() {
  const PointerSource& pointer = PointerSource::current();
  const engine::Vec3 position = pointerPosition3(pointer);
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
  return m_DeltaDrag / PointerSource::current().screenWidth() / kRatioWidthShare;
}

bool InputManager::IsInputDown() const { return PointerSource::current().pointerHeld(); }

engine::Vec3 InputManager::TouchPosition() const { return pointerPosition3(PointerSource::current()); }

ENGINE_REGISTER_TYPE(InputManager, "InputManager", [](auto& t) {
  InputManager::describeSingletonFields(t);
  t.field("m_Sensitivity", &InputManager::m_Sensitivity);
})
