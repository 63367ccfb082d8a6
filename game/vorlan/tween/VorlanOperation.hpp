#pragma once
// The base of every operation: the easing function and the arithmetic shared by the step routines.
//
// A step routine advances its progress t by frame time / duration once per frame, passes the unclamped t to the
// easing function, and finishes on the frame after t first reaches 1.
#include <functional>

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

 private:
  EaseMethod easeMethod_;
};

}  // namespace VorlanLibrary::Core
