#pragma once
// DragAndDrop: drags a target with the pointer. It takes the pointer-down and pointer-up events of its own UI
// element; while a drag is under way the target sits at the pointer minus the offset taken when the drag began,
// in screen pixels with z 0 (the world space of a screen-overlay canvas), so the grab point stays under the
// pointer. The drag follows the pointer that began it (a second finger's drag follows that finger, not the primary
// pointer); while it lasts, other pointers neither restart nor end it. A forced drag follows the primary pointer.
// When the dragging pointer is gone without its pointer-up reaching the element, the target stays where it was.
#include <optional>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/pointer_handlers.hpp"

class DragAndDrop : public engine::Component,
                    public engine::ui::PointerDownHandler,
                    public engine::ui::PointerUpHandler {
 public:
  engine::Event<> OnDragDown;  // a drag begins
  engine::Event<> OnDragUp;    // a drag ends
  // The object moved; authored. A drag without one is reported and moves nothing.
  engine::Ref<engine::Transform> dragTarget;
  bool m_bIsDraging = false;
  engine::Vec2 m_v2Offset{0.0f};  // pointer minus target, taken when the drag began

  void onPointerDown(const engine::ui::PointerEventData& event) override;
  void onPointerUp(const engine::ui::PointerEventData& event) override;
  // Begins a drag as a pointer-down at the pointer's place would, then takes x and y of _offset as the offset.
  void OnForcePointerDown(const engine::Vec3& _offset);
  void OnForcePointerUp();
  void onUpdate() override;

 private:
  void beginDrag(const engine::Vec2& pointer, std::optional<int> pointerId);
  void endDrag();
  // The pointer the drag follows: its id, or none for the primary pointer.
  std::optional<int> dragPointer_;
  bool reportedMissingTarget_ = false;
};
