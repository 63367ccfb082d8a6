/*
 * Maps the authored ease choice to a plain function from loop fraction to eased fraction. Each
 * curve takes 0 to 0 and 1 to 1, up to float rounding, and none clamps its input.
 */
#include "engine/tween/ease_type.hpp"

#include <cmath>

#include "engine/tween/ease.hpp"

namespace engine::tween {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

float linear(float x) { return x; }
float inQuad(float x) { return x * x; }
// The halves meet at 0.5 and mirror each other: 0.25 gives 0.125, 0.75 gives 0.875.
float inOutQuad(float x) { return x < 0.5f ? 2.0f * x * x : 1.0f - (2.0f - 2.0f * x) * (2.0f - 2.0f * x) / 2.0f; }
float inCubic(float x) { return x * x * x; }
float outCubic(float x) { return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x); }
float inOutCubic(float x) {
  const float u = 2.0f - 2.0f * x;
  return x < 0.5f ? 4.0f * x * x * x : 1.0f - u * u * u / 2.0f;
}
float inSine(float x) { return 1.0f - std::cos(x * kPi / 2.0f); }
float outSine(float x) { return std::sin(x * kPi / 2.0f); }
float inOutSine(float x) { return -(std::cos(kPi * x) - 1.0f) / 2.0f; }
// Passes 1 before settling: x = 0.5 gives about 1.088, so users of the result must cope with
// fractions above 1.
float outBack(float x) {
  const float u = x - 1.0f;
  return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}

}  // namespace

EaseFunction easeFunction(Ease ease) {
  switch (ease) {
    case Ease::Linear: return &linear;
    case Ease::InQuad: return &inQuad;
    case Ease::OutQuad: return &easeOutQuad;
    case Ease::InOutQuad: return &inOutQuad;
    case Ease::InCubic: return &inCubic;
    case Ease::OutCubic: return &outCubic;
    case Ease::InOutCubic: return &inOutCubic;
    case Ease::InSine: return &inSine;
    case Ease::OutSine: return &outSine;
    case Ease::InOutSine: return &inOutSine;
    case Ease::OutBack: return &outBack;
  }
  // Reached when the value matches no enumerator, for example after a bad cast.
  return &easeOutQuad;
}

}  // namespace engine::tween
