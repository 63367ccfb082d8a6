#include "game/vorlan/tween/Actions/Interpolation.hpp"

#include <utility>

namespace VorlanLibrary::Core::Actions {

Interpolation::Interpolation(float _startValue, float _endValue, float _duration, float _delay, ValueCallback _callback,
                             EaseMethod _easingMethod, Callback _onComplete)
    : VorlanOperation(std::move(_easingMethod)),
      callback(std::move(_callback)),
      startValue_(_startValue),
      endValue_(_endValue),
      duration_(_duration),
      delay_(_delay) {
  OnComplete += std::move(_onComplete);
}

engine::Routine Interpolation::Execute() { return Step(std::static_pointer_cast<Interpolation>(shared_from_this())); }

engine::Routine Interpolation::Step(std::shared_ptr<Interpolation> self) {
  float t = 0.0f;
  if (self->delay_ > 0.0f) co_await engine::waitSeconds(self->delay_);
  for (;;) {
    if (!(t < 1.0f)) {
      self->OnComplete();
      co_return;
    }
    t = Advance(t, self->duration_);
    const float value = self->StepValue(self->easeMethod()(t));
    if (self->callback) self->callback(value);
    co_await engine::nextFrame();
  }
}

}  // namespace VorlanLibrary::Core::Actions
