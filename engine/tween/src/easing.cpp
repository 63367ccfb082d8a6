/*
 * Pure functions that map progress x, meant to run from 0 to 1, to an eased fraction that starts
 * at 0 and ends at 1. The in-out forms join two half-curves at x = 0.5, where both give 0.5.
 * Nothing is clamped: the back and elastic curves leave the 0 to 1 range on purpose, and x itself
 * is taken as given.
 */
#include "engine/tween/easing.hpp"

#include <cmath>

// The evaluation order of each formula is part of its result (single precision): the tests pin values bit for bit.
namespace engine::tween::easing {

namespace {

constexpr float kPi = 3.14159265358979f;
// One elastic swing per 3 units of 10x, so a period of 0.3 in x; kC5 gives 4.5 units of 20x, which
// is 0.225.
constexpr float kC4 = (2.0f * kPi) / 3.0f;
constexpr float kC5 = (2.0f * kPi) / 4.5f;

// Sets the overshoot: outBack peaks near x = 0.58 at about 1.1, which is 10% past the end.
constexpr float kBack1 = 1.70158f;
constexpr float kBack3 = 2.70158f;    // kBack1 + 1
constexpr float kBack2 = 2.5949095f;  // kBack1 * 1.525
constexpr float kBack2Plus1 = 3.5949095f;
constexpr float kBack2Twice = 7.189819f;  // 2 * (kBack2 + 1)

constexpr float kBounceN = 7.5625f;
constexpr float kBounceD = 2.75f;

float square(float v) { return v * v; }
float cube(float v) { return v * v * v; }
float fourth(float v) { return square(v) * square(v); }
float fifth(float v) { return fourth(v) * v; }
float powerOfTwo(float exponent) { return std::pow(2.0f, exponent); }

}  // namespace

float linear(float x) { return x; }

float inSine(float x) { return 1.0f - std::cos(x * kPi / 2.0f); }
float outSine(float x) { return std::sin(x * kPi / 2.0f); }
float inOutSine(float x) { return -(std::cos(kPi * x) - 1.0f) / 2.0f; }

float inQuad(float x) { return square(x); }
float outQuad(float x) { return 1.0f - square(1.0f - x); }
float inOutQuad(float x) { return x < 0.5f ? 2.0f * square(x) : 1.0f - square(2.0f - 2.0f * x) / 2.0f; }

float inCubic(float x) { return cube(x); }
float outCubic(float x) { return 1.0f - cube(1.0f - x); }
// The factor 4 makes the halves meet: 4 * 0.125 = 0.5 at x = 0.5. The quartic and quintic forms
// need 8 and 16 for the same reason.
float inOutCubic(float x) { return x < 0.5f ? 4.0f * cube(x) : 1.0f - cube(2.0f - 2.0f * x) / 2.0f; }

float inQuart(float x) { return fourth(x); }
float outQuart(float x) { return 1.0f - fourth(1.0f - x); }
float inOutQuart(float x) { return x < 0.5f ? 8.0f * fourth(x) : 1.0f - fourth(2.0f - 2.0f * x) / 2.0f; }

float inQuint(float x) { return fifth(x); }
float outQuint(float x) { return 1.0f - fifth(1.0f - x); }
float inOutQuint(float x) { return x < 0.5f ? 16.0f * fifth(x) : 1.0f - fifth(2.0f - 2.0f * x) / 2.0f; }

// Without the test, x = 0 would give 2^-10, about 0.001, and not 0.
float inExpo(float x) { return x == 0.0f ? 0.0f : powerOfTwo(10.0f * x - 10.0f); }
float outExpo(float x) { return x == 1.0f ? 1.0f : 1.0f - powerOfTwo(-10.0f * x); }
float inOutExpo(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  return x < 0.5f ? powerOfTwo(20.0f * x - 10.0f) / 2.0f : (2.0f - powerOfTwo(10.0f - 20.0f * x)) / 2.0f;
}

// The root needs x within -1 to 1; beyond that the result is NaN.
float inCirc(float x) { return 1.0f - std::sqrt(1.0f - square(x)); }
float outCirc(float x) { return std::sqrt(1.0f - square(x - 1.0f)); }
float inOutCirc(float x) {
  return x < 0.5f ? (1.0f - std::sqrt(1.0f - square(2.0f * x))) / 2.0f
                  : (std::sqrt(1.0f - square(2.0f - 2.0f * x)) + 1.0f) / 2.0f;
}

float inBack(float x) { return kBack3 * cube(x) - kBack1 * square(x); }
float outBack(float x) { return 1.0f + kBack3 * cube(x - 1.0f) + kBack1 * square(x - 1.0f); }
float inOutBack(float x) {
  // At x = 0.5 this would reach (3.5949095 - 2.5949095) / 2 = 0.5, where the second half takes
  // over.
  if (x < 0.5f) return square(2.0f * x) * (kBack2Twice * x - kBack2) / 2.0f;
  const float u = 2.0f * x - 2.0f;
  return (square(u) * (kBack2Plus1 * u + kBack2) + 2.0f) / 2.0f;
}

float inElastic(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  return -powerOfTwo(10.0f * x - 10.0f) * std::sin((10.0f * x - 10.75f) * kC4);
}
float outElastic(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  return powerOfTwo(-10.0f * x) * std::sin((10.0f * x - 0.75f) * kC4) + 1.0f;
}
float inOutElastic(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  // The 11.125 shift puts the wave at -1 when x = 0.5, so both halves give 0.5 there.
  const float wave = std::sin((20.0f * x - 11.125f) * kC5);
  return x < 0.5f ? -(powerOfTwo(20.0f * x - 10.0f) * wave) / 2.0f : powerOfTwo(10.0f - 20.0f * x) * wave / 2.0f + 1.0f;
}

float inBounce(float x) { return 1.0f - outBounce(1.0f - x); }
// Four parabolas with the same steepness, each shifted and raised so that neighbours meet at 1.
// The second spans 1/2.75 to 2/2.75 and dips to 0.75 at 1.5/2.75; its edges give 7.5625 *
// (0.5/2.75)^2 + 0.75 = 1.
float outBounce(float x) {
  if (x < 1.0f / kBounceD) return kBounceN * square(x);
  if (x < 2.0f / kBounceD) return kBounceN * square(x - 1.5f / kBounceD) + 0.75f;
  if (x < 2.5f / kBounceD) return kBounceN * square(x - 2.25f / kBounceD) + 0.9375f;
  return kBounceN * square(x - 2.625f / kBounceD) + 0.984375f;
}
float inOutBounce(float x) {
  return x < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * x)) / 2.0f : (1.0f + outBounce(2.0f * x - 1.0f)) / 2.0f;
}

}  // namespace engine::tween::easing
