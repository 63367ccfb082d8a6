#pragma once
// Moves a UI element's anchored position (its pivot's offset from its anchors, in the parent's units) from a start
// to an end value. Each step writes start + k (end - start) with k the eased progress cut to [0, 1].
#include "engine/math/types.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/vorlan/tween/Actions/ComponentOperation.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class PositionUI : public ComponentOperation<engine::ui::RectTransform, engine::Vec2> {
 public:
  // The start is the anchored position now; the end is _endValue, or start + _endValue when isAdd.
  PositionUI(engine::ui::RectTransform& _target, const engine::Vec2& _endValue, float _duration, float _delay = 0.0f,
             EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr, bool isAdd = false);

  // Null once the element is destroyed.
  engine::ui::RectTransform* target() const { return component(); }

  engine::Vec2 StepValue(float eased) const override { return Lerp01(startValue(), endValue(), eased); }

 protected:
  void Write(engine::ui::RectTransform& target, const engine::Vec2& value) const override {
    target.setAnchoredPosition(value);
  }
};

}  // namespace VorlanLibrary::Core::Actions
