#pragma once
// Vector helpers with the runtime's thresholds (epsilon 1e-5 for normalising).
#include "engine/math/types.hpp"

namespace engine::vector {

// v / |v| when |v| > 1e-5, else the zero vector.
Vec3 normalize(const Vec3& v);
Vec2 normalize(const Vec2& v);
float magnitude(const Vec3& v);
float sqrMagnitude(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
float dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& l, const Vec3& r);
// Approximate equality: |a - b|^2 < 1e-10.
bool approximately(const Vec3& a, const Vec3& b);
// Degrees between two directions; 0 when either is (near) zero.
float angle(const Vec3& a, const Vec3& b);
// t clamped to [0, 1]; the unclamped form extrapolates.
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t);
// Moves current towards target by at most maxDelta (a negative maxDelta moves away).
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 clampMagnitude(const Vec3& v, float maxLength);
Vec3 scale(const Vec3& a, const Vec3& b);

}  // namespace engine::vector
