/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the track, then a value, and passes through set like any other
 * change; set constrains it, updates the visuals and tells the listeners only if the value
 * differs.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine::ui {

// The ends are sorted first because std::clamp needs low <= high, while a slider may run
// backwards, with its minimum above its maximum.
float Slider::constrain(float value) const {
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  float v = std::clamp(value, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::set(float value, bool notify) {
  const float v = constrain(value);
  if (v == value_) return;  // NaN never equals: it is stored, and reported
  value_ = v;
  updateVisuals();
  // Comes last, so a listener that reads the slider sees the new value and visuals.
  if (notify) onValueChanged_.invoke(value_);
}

void Slider::setValue(float value) { set(value, true); }
void Slider::setValueWithoutNotify(float value) { set(value, false); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: 7.5 between 10 and 0 gives 0.25.
  if (minValue_ == maxValue_) return 0.0f;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::setNormalizedValue(float normalized) {
  setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::setMinValue(float value) {
  minValue_ = value;
  set(value_, true);
  // Needed even if the value stays, since set then returns early: 5 in 0 to 10 sits at one half,
  // but in 4 to 10 at one sixth.
  updateVisuals();
}

void Slider::setMaxValue(float value) {
  maxValue_ = value;
  set(value_, true);
  updateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  set(value_, true);
  updateVisuals();
}

void Slider::setFillRect(RectTransform* rect) {
  fillRect_ = rect;
  updateVisuals();
}

void Slider::setHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  updateVisuals();
}

void Slider::updateVisuals() {
  const float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
  if (RectTransform* fill = fillRect_.get()) {
    // Only the horizontal anchors follow the value; the vertical ones keep what was authored.
    fill->setAnchors(Vec2(0.0f, fill->anchorMin().y), Vec2(n, fill->anchorMax().y));
  }
  if (RectTransform* handle = handleRect_.get()) {
    handle->setAnchors(Vec2(n, handle->anchorMin().y), Vec2(n, handle->anchorMax().y));
  }
}

void Slider::setFromPointer(const Vec2& screenPosition) {
  if (!interactable_ || !isActiveAndEnabled()) return;
  // The track is the fill's parent (the fill area); without a fill, the slider itself.
  RectTransform* track = fillRect_ ? fillRect_->parentRectTransform() : nullptr;
  if (!track) track = getComponent<RectTransform>();
  if (!track) return;
  const Rect r = track->rect();
  if (r.width <= 0.0f) return;
  const Vec3 local = track->transform().inverseTransformPoint(Vec3(screenPosition, 0.0f));
  // r.x is the track's left edge relative to its pivot: with r.x = -100 and width 200, a local x
  // of 50 gives 0.75.
  setNormalizedValue((local.x - r.x) / r.width);
}

void Slider::onPointerDown(const PointerEventData& event) { setFromPointer(event.position); }
void Slider::onDrag(const PointerEventData& event) { setFromPointer(event.position); }

void Slider::onCreate() {
  ensureRectTransform(sceneObject());
  value_ = constrain(value_);  // the authored value obeys the range, silently
  updateVisuals();
}

}  // namespace engine::ui
