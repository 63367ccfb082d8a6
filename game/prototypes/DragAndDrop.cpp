#include "game/prototypes/DragAndDrop.hpp"

#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/type_registration.hpp"

namespace {

// Where the drag's pointer is this frame: the primary pointer's place, or the touch of that id; none once the
// touch is gone.
std::optional<engine::Vec2> pointerPlace(std::optional<int> pointerId) {
  const engine::Input& input = engine::CurrentInput::get();
  if (!pointerId) return input.pointerPosition();
  for (int i = 0; i < input.touchCount(); ++i) {
    if (input.touch(i).id == *pointerId) return input.touch(i).position;
  }
  return std::nullopt;
}

}  // namespace

void DragAndDrop::beginDrag(const engine::Vec2& pointer, std::optional<int> pointerId) {
  m_bIsDraging = true;
  dragPointer_ = pointerId;
  if (engine::Transform* target = dragTarget.get()) {
    m_v2Offset = pointer - engine::Vec2(target->position());
  } else if (!reportedMissingTarget_) {
    reportedMissingTarget_ = true;
    engine::log::error("DragAndDrop '" + sceneObject().name() + "' has no drag target: nothing is dragged");
  }
  OnDragDown.raise();
}

void DragAndDrop::endDrag() {
  m_bIsDraging = false;
  OnDragUp.raise();
}

void DragAndDrop::onPointerDown(const engine::ui::PointerEventData& event) {
  if (m_bIsDraging) return;  // a second finger on the element does not take the drag over
  beginDrag(event.position, event.pointerId);
}

void DragAndDrop::onPointerUp(const engine::ui::PointerEventData& event) {
  if (m_bIsDraging && dragPointer_ && *dragPointer_ != event.pointerId) return;
  endDrag();
}

void DragAndDrop::OnForcePointerDown(const engine::Vec3& _offset) {
  beginDrag(engine::CurrentInput::get().pointerPosition(), std::nullopt);
  m_v2Offset = engine::Vec2(_offset);
}

void DragAndDrop::OnForcePointerUp() { endDrag(); }

void DragAndDrop::onUpdate() {
  if (!m_bIsDraging) return;
  engine::Transform* target = dragTarget.get();
  if (!target) return;
  if (const std::optional<engine::Vec2> pointer = pointerPlace(dragPointer_)) {
    target->setPosition(engine::Vec3(*pointer - m_v2Offset, 0.0f));
  }
}

void game::detail::registerDragAndDropTypes(engine::TypeRegistry& registry) {
  engine::registerType<DragAndDrop>(registry, "DragAndDrop",
                                    [](auto& t) { t.field("dragTarget", &DragAndDrop::dragTarget); });
}
