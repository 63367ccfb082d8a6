/*
 * Stores the range, timing and callbacks of a number tween, and leaves the shared step routine to
 * drive it.
 */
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

engine::Routine Interpolation::Execute() {
  // The operation must already be owned by a shared_ptr here; the routine receives a share of that
  // ownership.
  return RunSteps(std::static_pointer_cast<Interpolation>(shared_from_this()));
}

}  // namespace VorlanLibrary::Core::Actions
