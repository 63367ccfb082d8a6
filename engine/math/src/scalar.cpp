/*
 * Scalar helpers for interpolation, tolerant comparison, angle wrapping and movement towards a
 * target. The angle functions build on each other: repeat wraps, deltaAngle turns that into a
 * signed shortest turn, and smoothDampAngle hands the result to smoothDamp. The smoothDamp forms
 * keep their state in the caller's velocity, which must be passed back unchanged on the next step.
 */
#include "engine/math/scalar.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::scalar {

float clamp01(float v) {
  if (v < 0.0f) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v;  // NaN fails both tests and passes through.
}

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float inverseLerp(float a, float b, float value) {
  // Avoids dividing by zero. A descending range works too: inverseLerp(10, 0, 2.5) is 0.75.
  if (a == b) return 0.0f;
  return clamp01((value - a) / (b - a));
}

bool approximately(float a, float b) {
  // The tolerance grows with the inputs, about 0.001 around 1000. The denormal floor lets two
  // zeros compare equal under the strict less-than.
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
}

// floor rounds down, so negative input wraps upwards: repeat(-30, 360) is 330. The clamp catches
// rounding just outside the range.
float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  // Turns longer than half a circle go the other way: from 350 to 10 gives 20, from 10 to 350
  // gives -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  // The sign of the direction times maxDelta (not copysign, which drops maxDelta's own sign): a negative
  // maxDelta moves away, as the vector form does. No distance counts as a positive direction.
  return current + (target - current < 0.0f ? -maxDelta : maxDelta);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x), the decay of a critically damped spring. With smoothTime 0.3 and
  // deltaTime 0.02, x is 0.133 and k about 0.875.
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed; the working target is then pulled in to match, and
  // originalTarget is kept for the overshoot test.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  float output = target + (change + temp) * k;
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 originalTarget = targetIn;
  Vec3 change = current - targetIn;
  const float maxChange = maxSpeed * smoothTime;
  const float sqr = change.x * change.x + change.y * change.y + change.z * change.z;
  // Shortens the whole vector instead of each axis, which keeps its direction.
  if (sqr > maxChange * maxChange) change = change / std::sqrt(sqr) * maxChange;
  const Vec3 target = current - change;
  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  Vec3 output = target + (change + temp) * k;
  const Vec3 toTarget = originalTarget - current;
  const Vec3 past = output - originalTarget;
  // A positive dot product means the step went beyond the target as seen from the start.
  if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0.0f) {
    output = originalTarget;
    velocity = Vec3(0.0f);
  }
  return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  // The target is restated as the nearest equivalent angle, 370 for a move from 350 to 10, so the
  // result can leave 0..360.
  return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace engine::scalar
