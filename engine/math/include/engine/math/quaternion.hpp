#pragma once
// Rotation rules of the runtime. Euler angles are degrees, applied Z, then X, then Y about the parent's
// axes: euler(x, y, z) = Qy(y) * Qx(x) * Qz(z). a * b applied to a vector rotates by b, then by a.
#include "engine/math/types.hpp"

namespace engine::quaternion {

Quat fromEuler(float x, float y, float z);
Quat fromEuler(const Vec3& degrees);
// Reads angles back folded into about [-0.0057, 359.9943] per axis; x lies in [0, 90] or [270, 360).
Vec3 toEuler(const Quat& input);
Quat angleAxis(float degrees, const Vec3& axis);

// Local +Z along forward, local +Y as close to up as possible. Inputs need not be unit length.
// A zero forward logs an error and returns identity; forward parallel to up (or up zero) gives the
// shortest rotation taking +Z onto forward.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));
// Shortest rotation taking direction from onto direction to.
Quat fromToRotation(const Vec3& from, const Vec3& to);

// Identity when |q| is below the smallest positive float.
Quat normalize(const Quat& q);
Quat inverse(const Quat& q);
float dot(const Quat& a, const Quat& b);
// Approximate equality: dot(a, b) > 1 - 1e-6.
bool approximately(const Quat& a, const Quat& b);
// Degrees between two rotations.
float angle(const Quat& a, const Quat& b);

// Normalised linear blend along the shorter arc; t clamped to [0, 1] (the unclamped form skips the clamp).
Quat lerp(const Quat& a, const Quat& b, float t);
Quat lerpUnclamped(const Quat& a, const Quat& b, float t);
// Spherical blend along the shorter arc, t clamped to [0, 1]; nearly equal inputs fall back to lerp.
Quat slerp(const Quat& a, const Quat& b, float t);
Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
// From f towards t by at most maxDegrees.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

}  // namespace engine::quaternion
