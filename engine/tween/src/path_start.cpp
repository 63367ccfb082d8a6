/*
 * Puts the start in front unless the first way point is already there; an empty list becomes one
 * point.
 */
#include "engine/tween/path_start.hpp"

#include "engine/math/vector.hpp"

namespace engine {

std::vector<Vec3> prependStartIfNeeded(const Vec3& start, std::vector<Vec3> wayPoints) {
  if (wayPoints.empty() || !vector::approximately(start, wayPoints.front())) {
    wayPoints.insert(wayPoints.begin(), start);
  }
  return wayPoints;
}

}  // namespace engine
