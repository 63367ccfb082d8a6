#pragma once
// Creation parameters of a rigid body. Units: metres, kilograms, seconds.
#include "engine/math/types.hpp"
#include "engine/physics/bullet/shape.hpp"

namespace engine::physics {

inline constexpr int kLayerCount = 32;

struct BodyDesc {
  Shape shape;
  // Kilograms. 0 makes a static collider that never moves; negative is refused.
  float mass = 1.0f;
  // Moved only by setKinematicTarget (or teleported); pushes dynamic bodies, is not pushed back.
  bool kinematic = false;
  bool useGravity = true;
  // Coulomb friction coefficient, >= 0. Contacts combine the two bodies' values by multiplying them.
  float friction = 0.5f;
  // Bounciness in [0, 1]; contacts multiply the two bodies' values.
  float restitution = 0.0f;
  // Fraction of velocity lost per second, in [0, 1]: v *= (1 - damping)^dt. Out-of-range values are clamped.
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  // 0..31. Ray casts select bodies by layer mask; every layer collides with every other.
  int layer = 0;
  Vec3 position{0.0f, 0.0f, 0.0f};
  Quat rotation = identityQuat();
};

}  // namespace engine::physics
