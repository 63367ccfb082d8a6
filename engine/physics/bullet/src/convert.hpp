#pragma once
// Conversions between the runtime's GLM types and Bullet's. Both use the same quaternion algebra, so values pass
// through unchanged; only the component order of the constructors differs.
#include <btBulletDynamicsCommon.h>

#include "engine/math/quaternion.hpp"
#include "engine/math/types.hpp"

namespace engine::physics {

inline btVector3 toBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 fromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// Callers may pass a rotation that drifted off unit length.
inline btQuaternion toBullet(const Quat& q) {
  const Quat n = quaternion::normalize(q);
  return btQuaternion(n.x, n.y, n.z, n.w);
}
inline Quat fromBullet(const btQuaternion& q) { return quat(q.x(), q.y(), q.z(), q.w()); }

inline btTransform makeTransform(const Vec3& position, const Quat& rotation) {
  return btTransform(toBullet(rotation), toBullet(position));
}

}  // namespace engine::physics
