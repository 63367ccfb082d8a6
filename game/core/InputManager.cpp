#include "game/core/InputManager.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/joystick.hpp"
#include "game/core/PointerSource.hpp"
#include "game/type_registration.hpp"

namespace {
engine::Vec3 pointerPosition3(const PointerSource& source) {
  const engine::Vec2 p = source.pointerPosition();
  return {p.x, p.y, 0.0f};
}
}  // namespace

bool InputManager::uiClaims(const engine::Vec2& position) {
  engine::ui::UiEventSystem* events = engine::ui::UiEventSystem::find(world());
  engine::SceneObject* hit = events ? events->raycast(position) : nullptr;
  for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    if (t->sceneObject().getComponent<engine::ui::Joystick>()) return false;
  }
  return hit != nullptr;
}

void InputManager::onUpdate() {
  const PointerSource& pointer = PointerSource::current();
  const engine::Vec3 position = pointerPosition3(pointer);
  if (pointer.pointerDown()) m_PressOnUi = uiClaims(pointer.pointerPosition());
  if (m_PressOnUi) {
    if (pointer.pointerUp() || !pointer.pointerHeld()) m_PressOnUi = pointer.pointerHeld() && !pointer.pointerUp();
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
  return m_DeltaDrag / PointerSource::current().screenWidth() / kRatioWidthShare;
}

bool InputManager::IsInputDown() const { return PointerSource::current().pointerHeld() && !m_PressOnUi; }

engine::Vec3 InputManager::TouchPosition() const { return pointerPosition3(PointerSource::current()); }

void game::detail::registerInputManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<InputManager>(registry, "InputManager", [](auto& t) {
    InputManager::describeSingletonFields(t);
    t.field("m_Sensitivity", &InputManager::m_Sensitivity);
  });
}
