/*
 * Turns a scene object's active collider, Rigidbody and wheels into a body plan: shape, material
 * values, mass, layer and starting pose. Planning only reads the components, so the service can
 * plan again at any time and compare signatures to learn whether a live body still matches. The
 * two pose helpers are inverses, converting between the object's origin and the shape's centre.
 */
#include "body_builder.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.hpp"

namespace engine::physics_components_detail {
namespace {

// Zero mass is what planBody gives a static body, so a Rigidbody's mass has to stay above it.
constexpr float kMinimumMass = 0.001f;
constexpr float kMinimumSize = 0.001f;

Vec3 absolute(const Vec3& v) { return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Expects scale without signs. A capsule of radius 0.5 and height 2 at scale (2, 1, 1) gets radius
// 1, and its height stays 2 because that equals twice the radius; at scale (3, 1, 1) the radius is
// 1.5 and the height is raised to 3.
physics::Shape shapeOf(const Collider& collider, const Vec3& scale) {
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    return physics::Shape::box(glm::max(absolute(box->size) * scale * 0.5f, Vec3(kMinimumSize)));
  }
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    const float largest = std::max({scale.x, scale.y, scale.z});
    return physics::Shape::sphere(std::max(std::fabs(sphere->radius) * largest, kMinimumSize));
  }
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    const float radius = std::max(std::fabs(capsule->radius) * std::max(scale.x, scale.z), kMinimumSize);
    const float height = std::max(std::fabs(capsule->height) * scale.y, 2.0f * radius);
    return physics::Shape::capsule(radius, height);
  }
  // A collider type this module does not know: a unit box, so it still takes part.
  return physics::Shape::box(glm::max(scale * 0.5f, Vec3(kMinimumSize)));
}

}  // namespace

// Pose, isKinematic and useGravity are left out because they can be changed on a live body; a
// difference in a field listed here makes the service remake it.
BodyPlan::Signature BodyPlan::signature() const {
  return Signature{.kind = desc.shape.kind,
                   .halfExtents = desc.shape.halfExtents,
                   .radius = desc.shape.radius,
                   .height = desc.shape.height,
                   .offset = offset,
                   .mass = desc.mass,
                   .drag = desc.linearDamping,
                   .angularDrag = desc.angularDamping,
                   .friction = desc.friction,
                   .restitution = desc.restitution,
                   .layer = desc.layer};
}

// Overwrites the whole plan, so a reused one carries nothing over.
bool planBody(SceneObject& object, BodyPlan& plan, bool gatherWheels) {
  plan = BodyPlan{};
  for (Collider* c : object.getComponents<Collider>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (plan.collider) {
      ++plan.extraColliders;
    } else {
      plan.collider = c;
    }
  }
  Rigidbody* body = object.getComponent<Rigidbody>();
  if (body && body->isActiveAndEnabled()) plan.rigidbody = body;
  if (!plan.collider && !plan.rigidbody) return false;

  const Transform& transform = object.transform();
  const Vec3 scale = absolute(transform.lossyScale());
  physics::BodyDesc& desc = plan.desc;
  if (plan.collider) {
    desc.shape = shapeOf(*plan.collider, scale);
    // Uses the signed scale, unlike the shape's size: a centre at x = 1 under a scale of -2 lands
    // at x = -2, on the mirrored side.
    plan.offset = plan.collider->center * transform.lossyScale();
    desc.friction = std::max(plan.collider->friction, 0.0f);
    desc.restitution = std::clamp(plan.collider->bounciness, 0.0f, 1.0f);
  } else {
    desc.shape = physics::Shape::sphere(Rigidbody::kShapelessRadius);
  }
  if (plan.rigidbody) {
    desc.mass = std::max(plan.rigidbody->mass, kMinimumMass);
    desc.kinematic = plan.rigidbody->isKinematic;
    desc.useGravity = plan.rigidbody->useGravity;
    desc.linearDamping = std::clamp(plan.rigidbody->drag, 0.0f, 1.0f);
    desc.angularDamping = std::clamp(plan.rigidbody->angularDrag, 0.0f, 1.0f);
    if (gatherWheels) {
      for (WheelCollider* wheel : object.getComponentsInChildren<WheelCollider>()) {
        if (wheel->isActiveAndEnabled()) plan.wheels.push_back(wheel);
      }
    }
  } else {
    desc.mass = 0.0f;
  }
  desc.layer = std::clamp(object.layer(), 0, physics::kLayerCount - 1);
  shapePoseOf(transform, plan.offset, desc.position, desc.rotation);
  return true;
}

// The offset is already scaled, so it only needs turning: (0, 1, 0) under a quarter turn about +Z
// becomes (-1, 0, 0).
void shapePoseOf(const Transform& transform, const Vec3& offset, Vec3& position, Quat& rotation) {
  rotation = transform.rotation();
  position = transform.position() + rotation * offset;
}

Vec3 objectPositionOf(const Vec3& shapePosition, const Quat& rotation, const Vec3& offset) {
  return shapePosition - rotation * offset;
}

}  // namespace engine::physics_components_detail
