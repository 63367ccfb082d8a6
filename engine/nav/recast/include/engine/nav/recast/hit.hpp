#pragma once
// The answer of a nearest-point query on a navigation mesh.
#include <limits>

#include "engine/math/types.hpp"

namespace engine::nav {

struct NavMeshHit {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // On a miss: (+inf, +inf, +inf). Callers use the miss value as a destination, so it is part of the
  // contract: a destination at infinity is refused by the agents without side effects.
  Vec3 position{kInfinity, kInfinity, kInfinity};
  // Straight-line distance from the query point to position; +inf on a miss. [m]
  float distance = kInfinity;
  // Always (0, 0, 0): the mesh carries no surface normals.
  Vec3 normal{0.0f, 0.0f, 0.0f};
  bool hit = false;
};

}  // namespace engine::nav
