#pragma once
// Joystick: an on-screen stick. A drag on the joystick's area (any raycast target on its object or below) turns the
// pointer's place relative to the background's centre into a two-axis input in -1..1, and the handle follows.
//
// On a drag at screen point p, with c the background's centre on the screen, r the background's radius (half its
// sizeDelta, canvas units) and k the background's screen scale:
//   input = (p - c) / (r * k), in background radii; axis options zero the unused axis;
//   handleInput(|input|, input / |input|, r): within the dead zone the input is zero, past the rim it is cut to
//   length 1; the handle's anchoredPosition = input * r * handleRange.
// So the input reaches full length at the background's rim whatever the handle range, and an extension's
// thresholds on |input| are in background radii; the handle range only scales how far the handle travels.
// A pointer-down is handled as a drag; a pointer-up sets input and handle back to zero. horizontal() and vertical()
// return the input, snapped to -1, 0 or 1 on an axis whose snap flag is set.
//
// Extending it: override onStart (call the base first), onPointerDown, onDrag, onPointerUp and handleInput, each
// calling the base to keep its behaviour.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/pointer_handlers.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

class Canvas;

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
 public:
  float horizontal() const;
  float vertical() const;
  Vec2 direction() const { return {horizontal(), vertical()}; }
  // The raw input, before snapping.
  Vec2 input() const { return input_; }

  // How far the handle may travel, in background radii; stored as its absolute value. Default 1.
  float handleRange() const { return handleRange_; }
  void setHandleRange(float range);
  // Input lengths at or below this read as zero, 0..1; stored as its absolute value. Default 0.
  float deadZone() const { return deadZone_; }
  void setDeadZone(float zone);
  AxisOptions axisOptions() const { return axisOptions_; }
  void setAxisOptions(AxisOptions options) { axisOptions_ = options; }
  bool snapX() const { return snapX_; }
  void setSnapX(bool snap) { snapX_ = snap; }
  bool snapY() const { return snapY_; }
  void setSnapY(bool snap) { snapY_ = snap; }
  // Whether the background shows; applied by the set-up before the first frame.
  bool visible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }

  RectTransform* background() const { return background_.get(); }
  void setBackground(RectTransform* background) { background_ = background; }
  RectTransform* handle() const { return handle_.get(); }
  void setHandle(RectTransform* handle) { handle_ = handle; }

  // The anchored position that puts the background's centre under a screen point (the background being a child of
  // the joystick's own rectangle).
  Vec2 screenPointToAnchoredPosition(const Vec2& screenPosition) const;

  // Set-up: absolute range and dead zone, centred pivots and anchors for background and handle, handle at rest,
  // background shown after the visible flag.
  void onStart() override;
  void onCreate() override;
  void onPointerDown(const PointerEventData& event) override;
  void onDrag(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;

  template <class Fields>
  static void describe(Fields& t) {
    t.field("handleRange", &Joystick::handleRange_);
    t.field("deadZone", &Joystick::deadZone_);
    t.field("axisOptions", &Joystick::axisOptions_);
    t.field("snapX", &Joystick::snapX_);
    t.field("snapY", &Joystick::snapY_);
    t.field("visible", &Joystick::visible_);
    t.field("background", &Joystick::background_);
    t.field("handle", &Joystick::handle_);
  }

 protected:
  // magnitude: the input's length; normalised: its direction (zero for a zero input); radius: the background's
  // radius in canvas units.
  virtual void handleInput(float magnitude, const Vec2& normalised, const Vec2& radius);
  void setInput(const Vec2& input) { input_ = input; }
  Canvas* canvas() const;

  float handleRange_ = 1.0f;
  float deadZone_ = 0.0f;
  AxisOptions axisOptions_ = AxisOptions::Both;
  bool snapX_ = false;
  bool snapY_ = false;
  bool visible_ = true;
  Ref<RectTransform> background_;
  Ref<RectTransform> handle_;

 private:
  void formatInput();
  float snap(float value, AxisOptions axis) const;

  Vec2 input_{0.0f, 0.0f};
};

}  // namespace engine::ui
