#pragma once
// The ready-made easing curves of the tween library: each maps the progress x of an operation to its eased
// progress. Any float(float) function can be used as an operation's ease; these are the standard ones.
//
// The curves are the runtime's (engine/tween/easing.hpp), under the framework's names; see there for the
// contract shared by all 31 (no clamping, single precision, branch points, exact ends).

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::EasingTools {  // NOLINT(readability-identifier-naming)

class Easing {
 public:
  Easing() = delete;

  static float EaseLinear(float x);

  // Quarter and half waves of a cosine.
  static float EaseInSine(float x);
  static float EaseOutSine(float x);
  static float EaseInOutSine(float x);

  // Powers 2 to 5 of x (In), of 1 - x mirrored (Out), and of both halves joined at 0.5 (InOut).
  static float EaseInQuad(float x);
  static float EaseOutQuad(float x);
  static float EaseInOutQuad(float x);
  static float EaseInCubic(float x);
  static float EaseOutCubic(float x);
  static float EaseInOutCubic(float x);
  static float EaseInQuart(float x);
  static float EaseOutQuart(float x);
  static float EaseInOutQuart(float x);
  static float EaseInQuint(float x);
  static float EaseOutQuint(float x);
  static float EaseInOutQuint(float x);

  // Powers of 2 of 10x (the In curve starts at 2^-10, hence the exact 0 at x == 0).
  static float EaseInExpo(float x);
  static float EaseOutExpo(float x);
  static float EaseInOutExpo(float x);

  // Quarter circles: 1 - sqrt(1 - x^2) and its mirror.
  static float EaseInCirc(float x);
  static float EaseOutCirc(float x);
  static float EaseInOutCirc(float x);

  // Pull back before moving (In) or overshoot before settling (Out), with the overshoot constant 1.70158
  // (about 10 %); the in-out form scales it by 1.525.
  static float EaseInBack(float x);
  static float EaseOutBack(float x);
  static float EaseInOutBack(float x);

  // A sine of period 0.3 in x (0.225 for the in-out form) whose amplitude halves every 0.1 towards the end that
  // settles.
  static float EaseInElastic(float x);
  static float EaseOutElastic(float x);
  static float EaseInOutElastic(float x);

  // Four parabolic hops of decreasing height (Out), reversed (In), or both joined at 0.5 (InOut).
  static float EaseInBounce(float x);
  static float EaseOutBounce(float x);
  static float EaseInOutBounce(float x);
};

}  // namespace VorlanLibrary::Core::EasingTools
