#pragma once
// Runs a plain number from a start value to an end value and hands every step's value to a callback: for
// anything the library has no operation for (a progress bar's fill, a counter). Each step passes
// start + k (end - start) with k the eased progress cut to [0, 1]; the finishing frame passes nothing and only
// calls OnComplete, so the last value received is the last interpolating step's (exactly the end with a linear
// ease). It has no target: whatever the callback touches must outlive it, or be stopped with its handle.
#include <functional>

#include "game/vorlan/tween/CallbackChain.hpp"
#include "game/vorlan/tween/IVorlanOperation.hpp"
#include "game/vorlan/tween/VorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class Interpolation : public VorlanOperation, public IVorlanOperation {
 public:
  using ValueCallback = std::function<void(float)>;

  Interpolation(float _startValue, float _endValue, float _duration, float _delay, ValueCallback _callback,
                EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr);

  float startValue() const { return startValue_; }
  void setStartValue(float value) { startValue_ = value; }

  // Called once, on the frame after the last value. Stopped operations never call it.
  CallbackChain OnComplete;
  // Receives each step's value; may be empty.
  ValueCallback callback;

  float endValue() const { return endValue_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }

  engine::Routine Execute() override;
  float StepValue(float eased) const { return Lerp01(startValue_, endValue_, eased); }

 private:
  friend class VorlanOperation;  // RunSteps drives the hooks below
  // It has no target to lose: it runs until it completes or is stopped.
  bool HasTarget() const { return true; }
  // The finishing frame passes no value.
  void WriteEnd() {}
  void WriteStep(float eased) {
    const float value = StepValue(eased);
    if (callback) callback(value);
  }

  float startValue_;
  float endValue_;
  float duration_;
  float delay_;
};

}  // namespace VorlanLibrary::Core::Actions
