#pragma once
// Collision shapes a body can have. Sizes are metres, in the body's local axes; every size must be positive.
#include "engine/math/types.hpp"

namespace engine::physics {

enum class ShapeKind { Box, Sphere, Capsule };

struct Shape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // Box.
  float radius = 0.5f;                 // Sphere and capsule.
  float height = 2.0f;                 // Capsule: end to end along local Y, caps included; at least 2 * radius.

  static Shape box(const Vec3& halfExtents) { return Shape{.kind = ShapeKind::Box, .halfExtents = halfExtents}; }
  static Shape sphere(float radius) { return Shape{.kind = ShapeKind::Sphere, .radius = radius}; }
  static Shape capsule(float radius, float height) {
    return Shape{.kind = ShapeKind::Capsule, .radius = radius, .height = height};
  }
};

}  // namespace engine::physics
