#pragma once
// Slider: a value in [minValue, maxValue] shown by a fill rectangle (its anchorMax.x follows the normalised value)
// and an optional handle (both its x anchors follow it). Pressing or dragging on the slider sets the value from the
// pointer's place across the fill's parent rectangle (the slider's own when it has no fill).
//
// Contract: setValue clamps to [minValue, maxValue] and rounds to the nearest whole number when wholeNumbers is
// set; onValueChanged fires only when the stored value actually changes. Defaults: min 0, max 1, value 0.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/pointer_handlers.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  float value() const { return value_; }
  void setValue(float value);
  // Sets the value with the same clamping and rounding but without raising onValueChanged.
  void setValueWithoutNotify(float value);
  // (value - min) / (max - min), 0 when min equals max.
  float normalizedValue() const;
  void setNormalizedValue(float normalized);

  float minValue() const { return minValue_; }
  void setMinValue(float value);
  float maxValue() const { return maxValue_; }
  void setMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool whole);
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }

  RectTransform* fillRect() const { return fillRect_.get(); }
  void setFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void setHandleRect(RectTransform* rect);

  ValueEvent& onValueChanged() { return onValueChanged_; }

  void onPointerDown(const PointerEventData& event) override;
  void onDrag(const PointerEventData& event) override;
  void onCreate() override;

  template <class Fields>
  static void describe(Fields& t) {
    t.field("minValue", &Slider::minValue_);
    t.field("maxValue", &Slider::maxValue_);
    t.field("wholeNumbers", &Slider::wholeNumbers_);
    t.field("value", &Slider::value_);
    t.field("interactable", &Slider::interactable_);
    t.field("fillRect", &Slider::fillRect_);
    t.field("handleRect", &Slider::handleRect_);
    t.field("onValueChanged", &Slider::onValueChanged_);
  }

 private:
  float constrain(float value) const;
  void set(float value, bool notify);
  void updateVisuals();
  void setFromPointer(const Vec2& screenPosition);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  bool interactable_ = true;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  ValueEvent onValueChanged_;
};

}  // namespace engine::ui
