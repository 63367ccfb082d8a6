#pragma once
// Scalar helpers and the critically damped smoothing used for trailing motion.
#include <limits>

#include "engine/math/types.hpp"

namespace engine::scalar {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Clamps to [0, 1]; NaN passes through, as the runtime's clamp does.
float clamp01(float v);
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
// Where value lies between a and b; 0 when a == b.
float inverseLerp(float a, float b, float value);
// |b - a| < max(1e-6 * max(|a|, |b|), 8 * smallest float).
bool approximately(float a, float b);
// t - floor(t / length) * length, clamped to [0, length].
float repeat(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
float moveTowards(float current, float target, float maxDelta);

// Critically damped smoothing towards target. velocity is read and written; smoothTime is clamped to at
// least 1e-4; maxSpeed limits the change (the float form clamps it, the vector form rescales it).
// Overshoot is caught: the result is the target with zero velocity. With current == target and dt == 0 the
// float form yields a NaN velocity, as the formula does; the vector form cannot.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kInfinity);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = kInfinity);

}  // namespace engine::scalar
