#pragma once
// Reads a scene object's physics components into the description of its body.
#include <vector>

#include "engine/physics/bullet/body_desc.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/components/wheel_collider.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::physics_components_detail {

// What a body is made from. Two plans with equal signatures make the same body, whatever the pose.
struct BodyPlan {
  physics::BodyDesc desc;  // pose: the shape's centre
  // The collider's centre in the object's axes, scaled. [m]
  Vec3 offset{0.0f, 0.0f, 0.0f};
  Rigidbody* rigidbody = nullptr;
  Collider* collider = nullptr;
  int extraColliders = 0;
  std::vector<WheelCollider*> wheels;

  struct Signature {
    physics::ShapeKind kind = physics::ShapeKind::Box;
    Vec3 halfExtents{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    Vec3 offset{0.0f};
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    float friction = 0.0f;
    float restitution = 0.0f;
    int layer = 0;
    bool operator==(const Signature&) const = default;
  };
  Signature signature() const;
};

// False when nothing on the object asks for a body (no active collider, no active Rigidbody). Wheels are
// gathered, when asked for, only for an object with a Rigidbody (the signature does not depend on them).
bool planBody(SceneObject& object, BodyPlan& plan, bool gatherWheels = true);

// The pose the body's centre has for the object's current transform, and back.
void shapePoseOf(const Transform& transform, const Vec3& offset, Vec3& position, Quat& rotation);
Vec3 objectPositionOf(const Vec3& shapePosition, const Quat& rotation, const Vec3& offset);

}  // namespace engine::physics_components_detail
