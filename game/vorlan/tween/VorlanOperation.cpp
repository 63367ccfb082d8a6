/*
 * Keeps a tween's easing function and the progress arithmetic for its step routine: Advance raises
 * the progress, and the two cuts bound what the easing function returns.
 */
#include "game/vorlan/tween/VorlanOperation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/scene/time.hpp"
#include "game/vorlan/tween/Easing.hpp"

namespace VorlanLibrary::Core {

VorlanOperation::VorlanOperation(EaseMethod easeMethod) { setEaseMethod(std::move(easeMethod)); }

void VorlanOperation::setEaseMethod(EaseMethod easeMethod) {
  easeMethod_ = easeMethod ? std::move(easeMethod) : EaseMethod(&EasingTools::Easing::EaseLinear);
}

float VorlanOperation::Advance(float t, float duration) {
  const float frameTime = engine::Time::frameTime();
  // With a frame time of 0.02 and a duration of 0.5, a step adds 0.04.
  if (duration > 0.0f) return t + frameTime / duration;
  return frameTime > 0.0f ? std::numeric_limits<float>::infinity() : 1.0f;
}

// The NaN test comes first because std::clamp would hand a NaN back unchanged.
float VorlanOperation::Clamp01(float eased) { return std::isnan(eased) ? 1.0f : std::clamp(eased, 0.0f, 1.0f); }

float VorlanOperation::Min1(float eased) { return std::isnan(eased) ? 1.0f : std::min(eased, 1.0f); }

}  // namespace VorlanLibrary::Core
