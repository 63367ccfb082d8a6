/*
 * Turns pointer events into listener calls and an optional press effect. Each handler checks
 * `interactable`, raises its event and then sets the scale, working from the rest scale that
 * onCreate stored.
 */
#include "game/ui/UIButton.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/type_registration.hpp"

void UIButton::onCreate() {
  engine::ui::ensureRectTransform(sceneObject());
  m_v3InitScaleButton = transform().localScale();
}

void UIButton::onEnable() {
  // An object disabled while pressed would otherwise come back at its pressed size.
  if (scaleFx) transform().setLocalScale(m_v3InitScaleButton);
}

void UIButton::onPointerDown(const engine::ui::PointerEventData& /*event*/) {
  if (!interactable) return;
  OnMouseDown.raise(*this);
  pressedScale();
}

void UIButton::onPointerUp(const engine::ui::PointerEventData& /*event*/) {
  if (!interactable) return;
  OnMouseUp.raise(*this);
  if (scaleFx) transform().setLocalScale(m_v3InitScaleButton);
}

void UIButton::onPointerClick(const engine::ui::PointerEventData& /*event*/) {
  if (!interactable) return;
  OnMouseClick.raise(*this);
  pressedScale();
}

void UIButton::pressedScale() {
  // Multiplies the rest scale, not the current one, so the down and the click of one tap do not
  // add up: with a ratio of 0.9 the button stays at 0.9 and never reaches 0.81.
  if (scaleFx) transform().setLocalScale(m_v3InitScaleButton * scaleRatio);
}

void game::detail::registerUIButtonTypes(engine::TypeRegistry& registry) {
  engine::registerType<UIButton>(registry, "UIButton", [](auto& t) {
    t.field("interactable", &UIButton::interactable);
    t.field("scaleFx", &UIButton::scaleFx);
    t.field("scaleRatio", &UIButton::scaleRatio);
  });
}
