#pragma once
// The standard easing curves, shared by the runtime's named eases (ease_type.hpp) and the framework's Easing
// class: each maps the progress x of an operation to its eased progress. Any float(float) function can be used
// as an ease; these are the standard ones.
//
// Contract shared by all 31:
// - x is taken as given, never clamped. Operations pass their raw progress, which overshoots 1 on the last step,
//   so the value past 1 (and below 0) is part of the behaviour: every formula is simply extended outside [0, 1].
//   The circular curves have no real value far outside [0, 1] and give NaN there.
// - Everything is single precision: float constants, float arithmetic, float trigonometry.
// - The in-out curves switch branch strictly below 0.5 (0.5 itself takes the second half). The Expo and Elastic
//   curves test x against 0 and 1 by exact equality and return exactly 0 and 1 there, where their formulas are
//   only close to it; their neighbours one float away already follow the formula.
// - Back and Elastic leave [0, 1] inside the range; the rest stay in it for x in [0, 1].

namespace engine::tween::easing {

float linear(float x);

// Quarter and half waves of a cosine.
float inSine(float x);
float outSine(float x);
float inOutSine(float x);

// Powers 2 to 5 of x (In), of 1 - x mirrored (Out), and of both halves joined at 0.5 (InOut).
float inQuad(float x);
float outQuad(float x);
float inOutQuad(float x);
float inCubic(float x);
float outCubic(float x);
float inOutCubic(float x);
float inQuart(float x);
float outQuart(float x);
float inOutQuart(float x);
float inQuint(float x);
float outQuint(float x);
float inOutQuint(float x);

// Powers of 2 of 10x (the In curve starts at 2^-10, hence the exact 0 at x == 0).
float inExpo(float x);
float outExpo(float x);
float inOutExpo(float x);

// Quarter circles: 1 - sqrt(1 - x^2) and its mirror.
float inCirc(float x);
float outCirc(float x);
float inOutCirc(float x);

// Pull back before moving (In) or overshoot before settling (Out), with the overshoot constant 1.70158
// (about 10 %); the in-out form scales it by 1.525.
float inBack(float x);
float outBack(float x);
float inOutBack(float x);

// A sine of period 0.3 in x (0.225 for the in-out form) whose amplitude halves every 0.1 towards the end that
// settles.
float inElastic(float x);
float outElastic(float x);
float inOutElastic(float x);

// Four parabolic hops of decreasing height (Out), reversed (In), or both joined at 0.5 (InOut).
float inBounce(float x);
float outBounce(float x);
float inOutBounce(float x);

}  // namespace engine::tween::easing
