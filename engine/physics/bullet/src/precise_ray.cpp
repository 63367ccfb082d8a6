/*
 * Replaces Bullet's approximate ray hit on a box with one computed by clipping the segment against
 * the box's three slabs. Bullet hands candidate hits to the callback, which corrects those on box
 * shapes and lets the base class record the nearest; other shapes pass through unchanged.
 */
#include "precise_ray.hpp"

#include <cmath>
#include <utility>

namespace engine::physics {

bool exactBoxHit(const btCollisionObject& object, const btVector3& from, const btVector3& to, btScalar& fraction,
                 btVector3& normal) {
  const auto& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
  const btTransform toLocal = object.getWorldTransform().inverse();
  const btVector3 start = toLocal * from;
  const btVector3 delta = toLocal * to - start;
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = 0.0f;
  btScalar exit = 1.0f;
  int enterAxis = -1;
  btScalar enterSign = 0.0f;
  // Keeps the latest entry and earliest exit over the axes. With half 1, start -3 and delta 4,
  // near is 0.5 and far is 1.
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to this slab: dividing would blow up, and the axis matters only if the start lies
    // outside.
    if (std::fabs(delta[axis]) < 1e-12f) {
      if (start[axis] < -half[axis] || start[axis] > half[axis]) return false;
      continue;
    }
    btScalar near = (-half[axis] - start[axis]) / delta[axis];
    btScalar far = (half[axis] - start[axis]) / delta[axis];
    btScalar sign = -1.0f;  // Moving towards +axis enters through the -axis face.
    if (near > far) {
      std::swap(near, far);
      sign = 1.0f;
    }
    if (near > enter) {
      enter = near;
      enterAxis = axis;
      enterSign = sign;
    }
    if (far < exit) exit = far;
    if (enter > exit) return false;
  }
  // No entry past the start means the segment begins inside the box or on its surface.
  if (enterAxis < 0) return false;
  btVector3 local(0.0f, 0.0f, 0.0f);
  local[enterAxis] = enterSign;
  fraction = enter;
  normal = object.getWorldTransform().getBasis() * local;
  return true;
}

btScalar PreciseRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
  const btCollisionObject& object = *result.m_collisionObject;
  if (object.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btScalar fraction = 1.0f;
    btVector3 normal;
    // A grazing hit Bullet reports but the exact test misses is dropped; so is one that turns out farther.
    if (!exactBoxHit(object, m_rayFromWorld, m_rayToWorld, fraction, normal) || fraction > m_closestHitFraction) {
      // Returning the current fraction leaves the search range unchanged.
      return m_closestHitFraction;
    }
    result.m_hitFraction = fraction;
    result.m_hitNormalLocal = normal;
    // Stops the base class from rotating the normal a second time.
    normalInWorldSpace = true;
  }
  return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

}  // namespace engine::physics
