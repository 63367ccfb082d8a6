/*
 * Raises the click event on a pointer click or a direct press(), unless the button is inactive,
 * disabled or not interactable.
 */
#include "engine/ui/button.hpp"

#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

void Button::press() {
  if (!isActiveAndEnabled() || !interactable_) return;
  onClick_.invoke();
}

void Button::onPointerClick(const PointerEventData& /*event*/) { press(); }

void Button::onCreate() { ensureRectTransform(sceneObject()); }

}  // namespace engine::ui
