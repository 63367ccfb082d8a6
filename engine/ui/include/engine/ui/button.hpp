#pragma once
// Button: raises onClick when clicked (pointer down and up on it) while interactable, active and enabled.
// Listeners: ui_event.hpp (persistent ones run first; removeAllListeners keeps them).
#include "engine/scene/component.hpp"
#include "engine/ui/pointer_handlers.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class Button : public Component, public PointerClickHandler {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  ClickEvent& onClick() { return onClick_; }

  // Clicks it from code, with the same checks as a pointer click.
  void press();
  void onPointerClick(const PointerEventData& event) override;
  void onCreate() override;

  template <class Fields>
  static void describe(Fields& t) {
    t.field("interactable", &Button::interactable_);
    t.field("onClick", &Button::onClick_);
  }

 private:
  bool interactable_ = true;
  ClickEvent onClick_;
};

}  // namespace engine::ui
