#pragma once
// RectTransform: the layout of a UI element inside its parent's rectangle. It sits beside the object's Transform
// (every UI object has one) and writes the Transform's local x and y from the layout; z, rotation and scale stay
// the Transform's own, so press-scaling and rotating a widget work through the Transform as usual.
//
// Layout, with P the parent's rectangle (zero at the parent's pivot when the parent has no RectTransform) and
// every product component-wise:
//   anchor rectangle A = [P.min + anchorMin * P.size, P.min + anchorMax * P.size]
//   size               = (anchorMax - anchorMin) * P.size + sizeDelta
//   local position     = A.min + pivot * (A.max - A.min) + anchoredPosition
//   rect()             = (-pivot * size, size), in the element's own space
// Defaults: anchors and pivot (0.5, 0.5), sizeDelta (100, 100), anchoredPosition (0, 0).
//
// The stored anchors, pivot, anchoredPosition and sizeDelta are the truth. Setters lay out the element at once
// (and its descendants when its rectangle changed); the canvas lays out its whole tree before every raycast and
// draw, which settles reparenting. A move made through the Transform (x or y of the local position, with the same
// parent) is taken into anchoredPosition rather than undone. Reparent UI elements with keepWorldPose = false:
// keeping the world pose would fold the canvas scale into the element's local scale.
#include <array>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(const Vec2& value);
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(const Vec2& value);
  void setAnchors(const Vec2& min, const Vec2& max);
  // Where the element's own origin lies in its rectangle, 0..1 per axis.
  Vec2 pivot() const { return pivot_; }
  void setPivot(const Vec2& value);
  // Offset of the pivot from the anchors' reference point, in the parent's units.
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(const Vec2& value);
  // Size added to the span of the anchors: the whole size when both anchors coincide.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(const Vec2& value);
  // Sets sizeDelta on one axis so that the size becomes `size` with the current anchors.
  void setSizeWithCurrentAnchors(Axis axis, float size);

  // The element's rectangle in its own space (origin at its pivot).
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // The parent's rectangle: the parent's rect() when it has a RectTransform, else a zero rectangle at its origin.
  Rect parentRect() const;
  // The corners in world space (screen pixels on a screen-overlay canvas): lower left, upper left, upper right,
  // lower right.
  std::array<Vec3, 4> worldCorners() const;
  // The axis-aligned bounds of the world corners (x and y only).
  Rect worldRect() const;
  // The anchored position that puts the pivot at a point of the parent's space.
  Vec2 anchoredPositionFor(const Vec2& parentLocalPoint) const;
  // The parent's RectTransform, or nullptr.
  RectTransform* parentRectTransform() const;

  // Writes the Transform's local x and y from the layout, here and in every descendant.
  void layoutSubtree();

  void onCreate() override;

  // The authored fields, for the type registry and for derived types.
  template <class Fields>
  static void describe(Fields& t) {
    t.field("anchorMin", &RectTransform::anchorMin_);
    t.field("anchorMax", &RectTransform::anchorMax_);
    t.field("pivot", &RectTransform::pivot_);
    t.field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.field("sizeDelta", &RectTransform::sizeDelta_);
  }

 private:
  // The own rectangle and the layout's local position of the pivot (before anchoredPosition) in a parent rectangle.
  Rect rectIn(const Rect& parent) const;
  Vec2 referencePointIn(const Rect& parent) const;
  // Takes a move made through the Transform since the last layout into anchoredPosition_.
  void adoptTransformMove();
  // Writes the local position; with children, lays them out as well (this rectangle changed).
  void write(const Rect& parent, bool children);
  void write(bool children) { write(parentRect(), children); }
  void layoutSubtreeIn(const Rect& parent);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0.0f, 0.0f};
  Vec2 sizeDelta_{100.0f, 100.0f};

  bool laidOut_ = false;
  Vec2 lastWritten_{0.0f, 0.0f};
  std::uint64_t lastParentId_ = 0;  // instance id of the parent transform at the last layout, 0 for none
};

// The object's RectTransform, added when it has none.
RectTransform& ensureRectTransform(SceneObject& object);

}  // namespace engine::ui
