#pragma once
// Nearest-hit ray callback with exact answers for boxes.
// Bullet's convex ray test stops within a tolerance that grows with the shape's size: about a millimetre on a
// 100 m box, over 10 cm on a 1 km ground box, enough to sink every wheel on a town-sized floor. Boxes have an exact
// slab test, so their hits are recomputed with it.
#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class PreciseRayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  using ClosestRayResultCallback::ClosestRayResultCallback;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;
};

// Where the segment from -> to first enters the box, as a fraction of the segment and the world normal of the
// face it enters. False when it misses, or starts inside.
bool exactBoxHit(const btCollisionObject& object, const btVector3& from, const btVector3& to, btScalar& fraction,
                 btVector3& normal);

}  // namespace engine::physics
