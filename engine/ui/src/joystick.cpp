/*
 * Turns a pointer held on the joystick into a direction vector whose length is at most 1, and
 * moves the handle to match. Press and drag take the same path: onDrag scales the offset from the
 * background's centre, formatInput drops the unused axis, and handleInput applies the dead zone
 * and the length limit. The result stays in input_ until the next event, and onPointerUp sets it
 * back to zero. Readers go through horizontal and vertical, which may snap it.
 */
#include "engine/ui/joystick.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

void Joystick::setHandleRange(float range) { handleRange_ = std::abs(range); }
void Joystick::setDeadZone(float zone) { deadZone_ = std::abs(zone); }

Canvas* Joystick::canvas() const {
  Canvas* root = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (auto* c = t->sceneObject().getComponent<Canvas>()) root = c;
  }
  return root;
}

void Joystick::onCreate() { ensureRectTransform(sceneObject()); }

// Passes the authored values through the setters so that negative ones turn positive. The centred
// pivots and anchors matter later: onDrag takes the background's position as its centre, and an
// anchored position of zero puts the handle in the middle.
void Joystick::onStart() {
  setHandleRange(handleRange_);
  setDeadZone(deadZone_);
  if (!canvas()) log::error("Joystick '" + sceneObject().name() + "' is not inside a canvas");
  const Vec2 centre(0.5f, 0.5f);
  if (RectTransform* bg = background_.get()) {
    bg->setPivot(centre);
    bg->sceneObject().setActive(visible_);
  }
  if (RectTransform* h = handle_.get()) {
    h->setAnchors(centre, centre);
    h->setPivot(centre);
    h->setAnchoredPosition(Vec2(0.0f));
  }
}

void Joystick::onPointerDown(const PointerEventData& event) { onDrag(event); }

void Joystick::onDrag(const PointerEventData& event) {
  RectTransform* bg = background_.get();
  if (!bg) return;
  const Vec3 centre = bg->transform().position();  // its pivot is the centre (onStart)
  const Vec2 radius = bg->sizeDelta() * 0.5f;
  const Vec3 screenScale = bg->transform().lossyScale();
  // Pointer positions include the canvas scale, but sizeDelta does not. A 200 wide background at
  // scale 2 has radius 100 and reach 200, so a pointer 100 to the right gives 0.5, while the
  // handle moves in unscaled units by 0.5 * 100 * handleRange_.
  const Vec2 reach = radius * Vec2(std::abs(screenScale.x), std::abs(screenScale.y));
  if (reach.x <= 0.0f || reach.y <= 0.0f) {
    input_ = Vec2(0.0f);
  } else {
    input_ = (event.position - Vec2(centre)) / reach;
  }
  // Must come before the length is taken: for a horizontal stick, (3, 4) becomes (3, 0) and is
  // then limited to (1, 0), not (0.6, 0).
  formatInput();
  const float magnitude = glm::length(input_);
  handleInput(magnitude, magnitude > 0.0f ? input_ / magnitude : Vec2(0.0f), radius);
  if (RectTransform* h = handle_.get()) h->setAnchoredPosition(input_ * radius * handleRange_);
}

// A length equal to the dead zone still counts as zero.
void Joystick::handleInput(float magnitude, const Vec2& normalised, const Vec2& /*radius*/) {
  if (magnitude > deadZone_) {
    if (magnitude > 1.0f) input_ = normalised;
  } else {
    input_ = Vec2(0.0f);
  }
}

void Joystick::onPointerUp(const PointerEventData& /*event*/) {
  input_ = Vec2(0.0f);
  if (RectTransform* h = handle_.get()) h->setAnchoredPosition(Vec2(0.0f));
}

void Joystick::formatInput() {
  if (axisOptions_ == AxisOptions::Horizontal) input_.y = 0.0f;
  if (axisOptions_ == AxisOptions::Vertical) input_.x = 0.0f;
}

float Joystick::snap(float value, AxisOptions axis) const {
  // Also covers a zero input_, which would make the division by its length below fail.
  if (value == 0.0f) return value;
  const float sign = value > 0.0f ? 1.0f : -1.0f;
  if (axisOptions_ != AxisOptions::Both) return sign;
  // Both axes: snap to the nearest of eight directions, so a diagonal keeps both axes and a near-horizontal push
  // clears the vertical one.
  const float angle = glm::degrees(std::acos(std::clamp(input_.y / glm::length(input_), -1.0f, 1.0f)));
  // The angle is measured from straight up. For (0.9, 0.2) it is about 77 degrees, so the
  // horizontal axis gives 1 and the vertical one 0.
  if (axis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
  return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

float Joystick::horizontal() const { return snapX_ ? snap(input_.x, AxisOptions::Horizontal) : input_.x; }
float Joystick::vertical() const { return snapY_ ? snap(input_.y, AxisOptions::Vertical) : input_.y; }

Vec2 Joystick::screenPointToAnchoredPosition(const Vec2& screenPosition) const {
  const RectTransform* bg = background_.get();
  if (!bg) return Vec2(0.0f);
  const Transform* space = bg->transform().parent();
  if (!space) space = &transform();
  const Vec3 local = space->inverseTransformPoint(Vec3(screenPosition, 0.0f));
  return bg->anchoredPositionFor(Vec2(local));
}

}  // namespace engine::ui
