/*
 * Component-wise vector arithmetic in which lengths, distances and comparisons all rest on
 * sqrMagnitude. Functions that divide by a length first deal with zero or very short vectors. The
 * clamped lerp limits t and passes on to lerpUnclamped.
 */
#include "engine/math/vector.hpp"

#include <algorithm>
#include <cmath>

namespace engine::vector {

Vec3 normalize(const Vec3& v) {
  const float len = magnitude(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}

Vec2 normalize(const Vec2& v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  return len > 1e-5f ? v / len : Vec2(0.0f);
}

float magnitude(const Vec3& v) { return std::sqrt(sqrMagnitude(v)); }
float sqrMagnitude(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float distance(const Vec3& a, const Vec3& b) { return magnitude(a - b); }
float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(const Vec3& l, const Vec3& r) {
  return {l.y * r.z - l.z * r.y, l.z * r.x - l.x * r.z, l.x * r.y - l.y * r.x};
}

bool approximately(const Vec3& a, const Vec3& b) { return sqrMagnitude(a - b) < 1e-10f; }

float angle(const Vec3& a, const Vec3& b) {
  const float denominator = std::sqrt(sqrMagnitude(a) * sqrMagnitude(b));
  // Tests the product of the two lengths, so one very short vector can be enough to give 0.
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos returns NaN.
  return std::acos(std::clamp(dot(a, b) / denominator, -1.0f, 1.0f)) * 57.295779513082323f;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return lerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 delta = target - current;
  const float sqr = sqrMagnitude(delta);
  // The zero test prevents a division by zero below. The sign test is needed because squaring
  // drops the sign: with maxDelta -2 and distance 1, 1 <= 4 would jump to the target instead of
  // moving away.
  if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return target;
  return current + delta / std::sqrt(sqr) * maxDelta;
}

Vec3 clampMagnitude(const Vec3& v, float maxLength) {
  const float sqr = sqrMagnitude(v);
  // A zero vector never passes this test for a real maxLength, so it is not divided by its length.
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

Vec3 scale(const Vec3& a, const Vec3& b) { return a * b; }

}  // namespace engine::vector
