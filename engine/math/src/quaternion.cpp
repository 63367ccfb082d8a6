/*
 * Builds, converts, compares and blends rotations held as quaternions, taking and returning angles
 * in degrees. The clamped and unclamped blends share nlerpRaw and slerpRaw and differ only in
 * whether t is first limited to 0..1. normalize is the usual last step and turns a zero quaternion
 * into the identity. Argument order needs care: Quat(...) takes w first, while quat(...) takes x,
 * y, z, w.
 */
#include "engine/math/quaternion.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/log.hpp"
#include "engine/math/vector.hpp"

namespace engine::quaternion {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.295779513082323f;

// Shifts an angle by at most one turn towards 0..360: -90 becomes 270. The small margins at both
// ends keep rounding noise near zero from jumping a full turn, so -0.003 stays as it is.
float foldDegrees(float degrees) {
  if (degrees < -0.0057296f) return degrees + 360.0f;
  if (degrees > 359.99427f) return degrees - 360.0f;
  return degrees;
}

Quat nlerpRaw(const Quat& a, Quat b, float t) {
  // q and -q are the same rotation; flipping b on a negative dot product blends along the shorter
  // arc.
  if (dot(a, b) < 0.0f) b = -b;
  const Quat blended(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return normalize(blended);
}

Quat slerpRaw(const Quat& a, Quat b, float t) {
  float cosTheta = dot(a, b);
  if (cosTheta < 0.0f) {
    b = -b;
    cosTheta = -cosTheta;
  }
  // For nearly equal quaternions sinTheta is close to zero and dividing by it loses precision, so
  // the linear blend takes over.
  if (cosTheta > 0.9995f) return nlerpRaw(a, b, t);
  const float theta = std::acos(std::min(cosTheta, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return normalize(Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}

}  // namespace

Quat fromEuler(float x, float y, float z) {
  const float hx = x * kDegToRad * 0.5f;
  const float hy = y * kDegToRad * 0.5f;
  const float hz = z * kDegToRad * 0.5f;
  const float cx = std::cos(hx), sx = std::sin(hx);
  const float cy = std::cos(hy), sy = std::sin(hy);
  const float cz = std::cos(hz), sz = std::sin(hz);
  // The product Y * X * Z written out: a vector is turned about Z first, then X, then Y. toEuler
  // undoes this same order, so the two must change together.
  return quat(sx * cy * cz + cx * sy * sz,   // x
              cx * sy * cz - sx * cy * sz,   // y
              cx * cy * sz - sx * sy * cz,   // z
              cx * cy * cz + sx * sy * sz);  // w
}

Quat fromEuler(const Vec3& degrees) { return fromEuler(degrees.x, degrees.y, degrees.z); }

Vec3 toEuler(const Quat& input) {
  const Quat q = normalize(input);
  const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float x, y, z;
  // Reached from about 89.2 degrees of pitch; x then snaps to 90, or to 270 after folding a
  // negative one.
  if (std::fabs(sinX) >= 0.9999f) {
    // Gimbal lock: the Y and Z rotations share an axis; put it all in Y.
    x = std::copysign(90.0f, sinX);
    z = 0.0f;
    y = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
  } else {
    x = std::asin(std::clamp(sinX, -1.0f, 1.0f)) * kRadToDeg;
    y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
    z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
  }
  return {foldDegrees(x), foldDegrees(y), foldDegrees(z)};
}

Quat angleAxis(float degrees, const Vec3& axis) {
  const Vec3 n = vector::normalize(axis);
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return quat(n.x * s, n.y * s, n.z * s, std::cos(half));
}

Quat fromToRotation(const Vec3& fromDirection, const Vec3& toDirection) {
  const Vec3 from = vector::normalize(fromDirection);
  const Vec3 to = vector::normalize(toDirection);
  if (from == vec3::zero || to == vec3::zero) return identityQuat();
  const float d = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
  if (d > 0.999999f) return identityQuat();
  if (d < -0.999999f) {
    // Opposite: half a turn about any axis perpendicular to from; prefer up, then right.
    Vec3 axis = glm::cross(vec3::up, from);
    // The first cross product vanishes when from itself points along up or down.
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(vec3::right, from);
    return angleAxis(180.0f, axis);
  }
  const Vec3 c = glm::cross(from, to);
  // For an angle A between the directions, c has length sin A and w is 1 + cos A, which stand in
  // the ratio sin(A/2) to cos(A/2). At 90 degrees both are 1 and normalise to 0.7071.
  return normalize(quat(c.x, c.y, c.z, 1.0f + d));
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) {
    log::error("Look rotation viewing vector is zero");
    return identityQuat();
  }
  const Vec3 z = glm::normalize(forward);
  const Vec3 rawX = glm::cross(up, z);
  // With up parallel to forward there is no sideways axis to build a basis from, so the roll is
  // left to the shortest turn.
  if (glm::dot(rawX, rawX) < 1e-12f) return fromToRotation(vec3::forward, z);
  const Vec3 x = glm::normalize(rawX);
  const Vec3 y = glm::cross(z, x);
  // Columns are the rotated basis vectors.
  glm::mat3 m(x, y, z);
  return normalize(glm::quat_cast(m));
}

Quat normalize(const Quat& q) {
  const float len = std::sqrt(dot(q, q));
  // Only a length of exactly zero is below the smallest denormal, so tiny quaternions are still
  // scaled to unit length.
  if (len < std::numeric_limits<float>::denorm_min()) return identityQuat();
  return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

Quat inverse(const Quat& q) { return glm::inverse(q); }

float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The sign counts here: q and -q give -1 and do not match, while angle takes the absolute value
// and reports 0 for them.
bool approximately(const Quat& a, const Quat& b) { return dot(a, b) > 1.0f - 1e-6f; }

float angle(const Quat& a, const Quat& b) {
  if (approximately(a, b)) return 0.0f;
  return 2.0f * std::acos(std::min(std::fabs(dot(a, b)), 1.0f)) * kRadToDeg;
}

Quat lerp(const Quat& a, const Quat& b, float t) { return nlerpRaw(a, b, std::clamp(t, 0.0f, 1.0f)); }
Quat lerpUnclamped(const Quat& a, const Quat& b, float t) { return nlerpRaw(a, b, t); }
Quat slerp(const Quat& a, const Quat& b, float t) { return slerpRaw(a, b, std::clamp(t, 0.0f, 1.0f)); }
Quat slerpUnclamped(const Quat& a, const Quat& b, float t) { return slerpRaw(a, b, t); }

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float between = angle(from, to);
  if (between == 0.0f) return to;
  // With 90 degrees between and maxDegrees 30, t is 1/3. A negative maxDegrees gives a negative t
  // and turns away from the target.
  return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / between));
}

}  // namespace engine::quaternion
