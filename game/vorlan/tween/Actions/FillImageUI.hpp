#pragma once
// Runs an image's fill amount (the share of it drawn, 0 to 1) from a start to an end value. Each step writes
// start + k (end - start) with k the eased progress cut to [0, 1]; the image clamps what it is given to [0, 1].
#include "engine/ui/image.hpp"
#include "game/vorlan/tween/Actions/ComponentOperation.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class FillImageUI : public ComponentOperation<engine::ui::Image, float> {
 public:
  // Start and end are the values given: the image's fill amount now is not read.
  FillImageUI(engine::ui::Image& _target, float _startValue, float _endValue, float _duration, float _delay = 0.0f,
              EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr);

  // Null once the image is destroyed.
  engine::ui::Image* target() const { return component(); }

  float StepValue(float eased) const override { return Lerp01(startValue(), endValue(), eased); }

 protected:
  void Write(engine::ui::Image& target, const float& value) const override { target.setFillAmount(value); }
};

}  // namespace VorlanLibrary::Core::Actions
