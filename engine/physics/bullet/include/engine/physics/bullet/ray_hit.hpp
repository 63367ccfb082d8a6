#pragma once
// The nearest thing a ray met.
#include "engine/math/types.hpp"
#include "engine/physics/bullet/handle.hpp"

namespace engine::physics {

struct RayHit {
  Vec3 point{0.0f, 0.0f, 0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};  // Unit length, facing the ray's origin.
  float distance = 0.0f;          // Metres from the origin along the ray.
  // Exactly one of these is set: a rigid body (vehicle chassis included) or a character capsule.
  BodyHandle body;
  CharacterHandle character;
};

}  // namespace engine::physics
