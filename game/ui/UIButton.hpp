#pragma once
// UIButton: a press-scaling button that reports pointer down, pointer up and click to its listeners. It sits on a
// UI element with a raycast target; the UI event system delivers a tap as down, up, then click, so after a whole
// tap the button stays at its pressed scale until the next pointer up or until it is enabled again.
//
// The rest scale is taken on creation whether or not the scale effect is on, so an effect switched on later
// scales from the button's real size.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/ui/pointer_handlers.hpp"

class UIButton : public engine::Component,
                 public engine::ui::PointerDownHandler,
                 public engine::ui::PointerUpHandler,
                 public engine::ui::PointerClickHandler {
 public:
  // Listeners, called with the button before it scales.
  engine::Event<UIButton&> OnMouseClick;
  engine::Event<UIButton&> OnMouseDown;
  engine::Event<UIButton&> OnMouseUp;
  // When false the button ignores every pointer event: no listener, no scaling.
  bool interactable = true;
  bool scaleFx = false;
  // Scale factor while pressed.
  float scaleRatio = 0.9f;
  // The rest scale (local), taken on creation.
  engine::Vec3 m_v3InitScaleButton{1.0f};

  void onCreate() override;
  void onEnable() override;
  void onPointerDown(const engine::ui::PointerEventData& event) override;
  void onPointerUp(const engine::ui::PointerEventData& event) override;
  void onPointerClick(const engine::ui::PointerEventData& event) override;

 private:
  void pressedScale();
};
