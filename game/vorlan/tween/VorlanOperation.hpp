#pragma once
// The base of every operation: the easing function, the arithmetic shared by the step routines, and the step
// routine of the operations that run in one phase.
//
// A step routine advances its progress t by frame time / duration once per frame, passes the unclamped t to the
// easing function, and finishes on the frame after t first reaches 1.
#include <functional>
#include <memory>

#include "engine/scene/routine.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core {  // NOLINT(readability-identifier-naming)

class VorlanOperation {
 public:
  // Maps the progress x (unclamped, so slightly above 1 on the last step) to the eased progress. Any function of
  // that shape works; the functions of EasingTools::Easing are the ready-made ones. Empty means linear.
  using EaseMethod = std::function<float(float)>;

 protected:
  explicit VorlanOperation(EaseMethod easeMethod);

  const EaseMethod& easeMethod() const { return easeMethod_; }
  // An empty function falls back to linear.
  void setEaseMethod(EaseMethod easeMethod);

  // The progress after one more frame of the current game frame time, for a phase lasting `duration` seconds.
  // A duration of 0 (or less) makes the progress infinite at the first step, as the division would; in a frame
  // whose frame time is also 0 (paused game) the step counts as complete instead of 0 / 0.
  static float Advance(float t, float duration);
  // Eased progress cut to [0, 1]. A NaN (an easing function fed the infinite progress of a zero duration, such
  // as a sine) counts as 1: that progress is complete.
  static float Clamp01(float eased);
  // Eased progress cut at 1 only (curved paths and rotations); NaN counts as 1.
  static float Min1(float eased);
  // The straight blend start + k (end - start), with k the eased progress cut to [0, 1]: eases that overshoot
  // stop at both ends.
  template <class Value>
  static Value Lerp01(const Value& start, const Value& end, float eased) {
    return start + Clamp01(eased) * (end - start);
  }

  // The step routine of an operation that runs in one phase: waits out the delay, then once per frame advances
  // the progress and writes the eased step; on the frame after the progress first reaches 1 it writes the exact
  // end value and calls OnComplete. A step that finds the target gone ends the routine, without a value or a
  // callback. The routine owns the operation through `self`.
  //
  // Op supplies delay(), duration() and OnComplete, and these hooks (private ones befriend VorlanOperation):
  //   bool HasTarget() const;       false once what the operation writes to is destroyed
  //   void WriteEnd();              writes the exact end value
  //   void WriteStep(float eased);  writes the value of one step for the raw eased progress
  template <class Op>
  static engine::Routine RunSteps(std::shared_ptr<Op> self);

 private:
  EaseMethod easeMethod_;
};

template <class Op>
engine::Routine VorlanOperation::RunSteps(std::shared_ptr<Op> self) {
  float t = 0.0f;
  if (self->delay() > 0.0f) co_await engine::waitSeconds(self->delay());
  for (;;) {
    if (!self->HasTarget()) co_return;
    if (!(t < 1.0f)) {
      self->WriteEnd();
      self->OnComplete();
      co_return;
    }
    t = Advance(t, self->duration());
    self->WriteStep(self->easeMethod()(t));
    co_await engine::nextFrame();
  }
}

}  // namespace VorlanLibrary::Core
