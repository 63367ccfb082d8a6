#pragma once
// A force a body receives on every step until changed, as ForceMode::Force (newtons).
#include "engine/math/types.hpp"

namespace engine::physics {

struct ConstantForce {
  Vec3 force{0.0f, 0.0f, 0.0f};          // World axes.
  Vec3 relativeForce{0.0f, 0.0f, 0.0f};  // The body's own axes, turned by its rotation at each step.
};

}  // namespace engine::physics
