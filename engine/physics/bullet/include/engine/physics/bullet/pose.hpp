#pragma once
// A position and a rotation in world space.
#include "engine/math/types.hpp"

namespace engine::physics {

struct Pose {
  Vec3 position{0.0f, 0.0f, 0.0f};
  Quat rotation = identityQuat();
};

}  // namespace engine::physics
