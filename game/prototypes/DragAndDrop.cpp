/*
 * Runs pointer events and forced calls through the same begin and end steps, which set the drag
 * flag and raise the matching event. The per-frame update does the moving, and only while that
 * flag is set.
 */
#include "game/prototypes/DragAndDrop.hpp"

#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/type_registration.hpp"

void DragAndDrop::beginDrag(const engine::Vec2& pointer) {
  m_bIsDraging = true;
  if (engine::Transform* target = dragTarget.get()) {
    // With the pointer at (120, 80) and the target at (100, 50) the offset is (20, 30); a pointer
    // at (200, 100) then puts the target at (180, 70).
    m_v2Offset = pointer - engine::Vec2(target->position());
  } else if (!reportedMissingTarget_) {
    reportedMissingTarget_ = true;
    engine::log::error("DragAndDrop '" + sceneObject().name() + "' has no drag target: nothing is dragged");
  }
  // Raised after the flag and offset are set, so listeners see the drag under way, and raised even
  // without a target.
  OnDragDown.raise();
}

void DragAndDrop::endDrag() {
  m_bIsDraging = false;
  OnDragUp.raise();
}

void DragAndDrop::onPointerDown(const engine::ui::PointerEventData& event) { beginDrag(event.position); }

void DragAndDrop::onPointerUp(const engine::ui::PointerEventData& /*event*/) { endDrag(); }

void DragAndDrop::OnForcePointerDown(const engine::Vec3& _offset) {
  beginDrag(engine::CurrentInput::get().pointerPosition());
  // Has to follow beginDrag, which would overwrite it with the measured offset. Listeners of
  // OnDragDown therefore still see the measured one.
  m_v2Offset = engine::Vec2(_offset);
}

void DragAndDrop::OnForcePointerUp() { endDrag(); }

void DragAndDrop::onUpdate() {
  if (!m_bIsDraging) return;
  engine::Transform* target = dragTarget.get();
  if (!target) return;
  const engine::Vec2 pointer = engine::CurrentInput::get().pointerPosition();
  target->setPosition(engine::Vec3(pointer - m_v2Offset, 0.0f));
}

void game::detail::registerDragAndDropTypes(engine::TypeRegistry& registry) {
  engine::registerType<DragAndDrop>(registry, "DragAndDrop",
                                    [](auto& t) { t.field("dragTarget", &DragAndDrop::dragTarget); });
}
