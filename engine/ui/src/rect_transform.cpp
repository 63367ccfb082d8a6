/*
 * Works out UI rectangles from anchors, pivot and size delta, and writes the resulting positions
 * into the Transform. Sizes are not stored: rect() derives them through the chain of parent
 * rectangles on each call. A setter that keeps the anchored position first takes in any move made
 * directly on the Transform, then changes its value and lays out again. lastWritten_ and
 * lastParentId_ describe the last layout, which is how an outside move is told from the layout's
 * own.
 */
#include "engine/ui/rect_transform.hpp"

#include "component_cast.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine::ui {

RectTransform& ensureRectTransform(SceneObject& object) {
  if (auto* existing = findComponent<RectTransform>(object)) return *existing;
  return object.addComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
  const Transform* parent = transform().parent();
  return parent ? findComponent<RectTransform>(parent->sceneObject()) : nullptr;
}

Rect RectTransform::parentRect() const {
  const RectTransform* parent = parentRectTransform();
  return parent ? parent->rect() : Rect{};
}

// The result is in the object's own space, with the pivot at the origin. With anchors 0 to 1, a
// parent 200 wide, a size delta of -20 and a pivot of 0.5, the width is 180 and x runs from -90 to
// 90.
Rect RectTransform::rectIn(const Rect& parent) const {
  const Vec2 size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
  const Vec2 origin = -pivot_ * size;
  return {origin.x, origin.y, size.x, size.y};
}

Rect RectTransform::rect() const { return rectIn(parentRect()); }

// The point, in the parent's space, that anchoredPosition_ is measured from. For a parent spanning
// -100 to 100 with anchors 0 and 0.5, the anchor points are -100 and 0, and a pivot of 0.5 gives
// -50.
Vec2 RectTransform::referencePointIn(const Rect& parent) const {
  const Vec2 anchorLow = parent.min() + anchorMin_ * parent.size();
  const Vec2 anchorHigh = parent.min() + anchorMax_ * parent.size();
  return anchorLow + pivot_ * (anchorHigh - anchorLow);
}

// Adds whatever the Transform has moved since write() last placed it. After a change of parent the
// stored value is returned alone, because lastWritten_ was measured in the old parent's space.
Vec2 RectTransform::anchoredPosition() const {
  if (!laidOut_) return anchoredPosition_;
  const Transform* parent = transform().parent();
  if ((parent ? parent->instanceId() : 0) != lastParentId_) return anchoredPosition_;
  const Vec3 local = transform().localPosition();
  return anchoredPosition_ + (Vec2(local.x, local.y) - lastWritten_);
}

Vec2 RectTransform::anchoredPositionFor(const Vec2& parentLocalPoint) const {
  return parentLocalPoint - referencePointIn(parentRect());
}

void RectTransform::adoptTransformMove() { anchoredPosition_ = anchoredPosition(); }

void RectTransform::write(const Rect& parent, bool children) {
  Transform& t = transform();
  const Vec3 local = t.localPosition();
  const Vec2 position = referencePointIn(parent) + anchoredPosition_;
  // Unchanged positions are not written, so a settled layout leaves the Transform's world cache alone.
  if (local.x != position.x || local.y != position.y) t.setLocalPosition(Vec3(position, local.z));
  lastWritten_ = position;
  const Transform* parentTransform = t.parent();
  lastParentId_ = parentTransform ? parentTransform->instanceId() : 0;
  laidOut_ = true;
  if (!children) return;
  const Rect own = rectIn(parent);
  for (Transform* child : t.children()) {
    if (auto* rt = findComponent<RectTransform>(child->sceneObject())) rt->layoutSubtreeIn(own);
  }
}

// The outside move must be adopted before write(), which would otherwise overwrite it with the old
// position.
void RectTransform::layoutSubtreeIn(const Rect& parent) {
  adoptTransformMove();
  write(parent, true);
}

void RectTransform::layoutSubtree() { layoutSubtreeIn(parentRect()); }

void RectTransform::setAnchorMin(const Vec2& value) {
  adoptTransformMove();
  anchorMin_ = value;
  write(true);
}

void RectTransform::setAnchorMax(const Vec2& value) {
  adoptTransformMove();
  anchorMax_ = value;
  write(true);
}

void RectTransform::setAnchors(const Vec2& min, const Vec2& max) {
  adoptTransformMove();
  anchorMin_ = min;
  anchorMax_ = max;
  write(true);
}

void RectTransform::setPivot(const Vec2& value) {
  adoptTransformMove();
  pivot_ = value;
  write(true);
}

// Needs no adoptTransformMove(), as the new value replaces any outside move.
void RectTransform::setAnchoredPosition(const Vec2& value) {
  anchoredPosition_ = value;
  write(false);  // the own rectangle does not move in its own space, so children keep their places
}

void RectTransform::setSizeDelta(const Vec2& value) {
  adoptTransformMove();
  sizeDelta_ = value;
  write(true);
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  Vec2 delta = sizeDelta_;
  delta[i] = size - parentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
  setSizeDelta(delta);
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.transformPoint(Vec3(r.x, r.y, 0.0f)), t.transformPoint(Vec3(r.x, r.y + r.height, 0.0f)),
          t.transformPoint(Vec3(r.x + r.width, r.y + r.height, 0.0f)),
          t.transformPoint(Vec3(r.x + r.width, r.y, 0.0f))};
}

Rect RectTransform::worldRect() const {
  const auto corners = worldCorners();
  Vec2 lo(corners[0]), hi(corners[0]);
  for (const Vec3& c : corners) {
    lo = glm::min(lo, Vec2(c));
    hi = glm::max(hi, Vec2(c));
  }
  return Rect::fromMinMax(lo, hi);
}

void RectTransform::onCreate() { layoutSubtree(); }

}  // namespace engine::ui
