#pragma once
// Colliders give a scene object a collision shape in the physics world. An object with a collider and no
// Rigidbody is a static collider: it never moves by itself, but follows its transform if code moves it (taken
// in before the next physics step). With a Rigidbody on the same object, the collider is that body's shape.
//
// Contract:
// - One shape per object: the first active and enabled collider of the object is used, any other collider on it
//   is reported once with a warning and ignored. Colliders on child objects are separate bodies (no compounds).
// - Sizes are metres in the object's own axes and scale with its world scale: a box by each axis, a sphere by
//   the largest axis, a capsule's radius by the larger of x and z and its height by y.
// - Field edits (size, centre, friction) and a change of the object's layer take effect at the next physics step.
// - The object's layer (0..31) is the body's layer for ray casts.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Collider : public Component {
 public:
  // Offset of the shape's centre from the object's position, in the object's axes. [m]
  Vec3 center{0.0f, 0.0f, 0.0f};
  // Coulomb friction, >= 0; a contact multiplies the two values.
  float friction = 0.5f;
  // 0..1; a contact multiplies the two values.
  float bounciness = 0.0f;

  void onEnable() override;
  void onDisable() override;
};

class BoxCollider : public Collider {
 public:
  // Full extents along the object's axes. [m, > 0]
  Vec3 size{1.0f, 1.0f, 1.0f};
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // [m, > 0]
};

// Upright along the object's Y axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // [m, > 0]
  // End to end, caps included; raised to 2 * radius when shorter. [m]
  float height = 2.0f;
};

}  // namespace engine
