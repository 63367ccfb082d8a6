/*
 * Gives the tween library its named easing curves by handing each call straight to the runtime
 * function of the matching name. No state is kept and the argument goes through unchanged, so
 * cutting or extending an out-of-range result is left to the operation that uses it.
 */
#include "game/vorlan/tween/Easing.hpp"

#include "engine/tween/easing.hpp"

namespace VorlanLibrary::Core::EasingTools {

namespace ease = engine::tween::easing;

float Easing::EaseLinear(float x) { return ease::linear(x); }
float Easing::EaseInSine(float x) { return ease::inSine(x); }
float Easing::EaseOutSine(float x) { return ease::outSine(x); }
float Easing::EaseInOutSine(float x) { return ease::inOutSine(x); }
// Halfway through, x = 0.5 gives 0.25 here and 0.75 from EaseOutQuad.
float Easing::EaseInQuad(float x) { return ease::inQuad(x); }
float Easing::EaseOutQuad(float x) { return ease::outQuad(x); }
float Easing::EaseInOutQuad(float x) { return ease::inOutQuad(x); }
float Easing::EaseInCubic(float x) { return ease::inCubic(x); }
float Easing::EaseOutCubic(float x) { return ease::outCubic(x); }
float Easing::EaseInOutCubic(float x) { return ease::inOutCubic(x); }
float Easing::EaseInQuart(float x) { return ease::inQuart(x); }
float Easing::EaseOutQuart(float x) { return ease::outQuart(x); }
float Easing::EaseInOutQuart(float x) { return ease::inOutQuart(x); }
float Easing::EaseInQuint(float x) { return ease::inQuint(x); }
float Easing::EaseOutQuint(float x) { return ease::outQuint(x); }
float Easing::EaseInOutQuint(float x) { return ease::inOutQuint(x); }
float Easing::EaseInExpo(float x) { return ease::inExpo(x); }
float Easing::EaseOutExpo(float x) { return ease::outExpo(x); }
float Easing::EaseInOutExpo(float x) { return ease::inOutExpo(x); }
// Past x = 1 the root's argument turns negative; Clamp01 and Min1 read the resulting NaN as 1.
float Easing::EaseInCirc(float x) { return ease::inCirc(x); }
float Easing::EaseOutCirc(float x) { return ease::outCirc(x); }
float Easing::EaseInOutCirc(float x) { return ease::inOutCirc(x); }
// Dips below 0 early on, about -0.088 at x = 0.5: Clamp01 holds that at the start value, Min1 lets
// it through.
float Easing::EaseInBack(float x) { return ease::inBack(x); }
float Easing::EaseOutBack(float x) { return ease::outBack(x); }
float Easing::EaseInOutBack(float x) { return ease::inOutBack(x); }
float Easing::EaseInElastic(float x) { return ease::inElastic(x); }
float Easing::EaseOutElastic(float x) { return ease::outElastic(x); }
float Easing::EaseInOutElastic(float x) { return ease::inOutElastic(x); }
float Easing::EaseInBounce(float x) { return ease::inBounce(x); }
// Stays within 0 to 1, so its hops survive Clamp01.
float Easing::EaseOutBounce(float x) { return ease::outBounce(x); }
float Easing::EaseInOutBounce(float x) { return ease::inOutBounce(x); }

}  // namespace VorlanLibrary::Core::EasingTools
