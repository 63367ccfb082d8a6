/*
 * Turns a scene object's shape into input for the navigation mesh build. appendTo takes half the
 * size from shapeSize and then follows one of two paths: walkable shapes add their top face as a
 * quad, obstacles add a box that is turned only about +Y.
 */
#include "engine/nav/components/nav_mesh_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/quaternion.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {
namespace {

// Gives thin obstacles some volume: a plane has no height, so its box gets a half height of 0.05.
constexpr float kMinimumHalfExtent = 0.05f;

// The shape's extents in the object's axes, before scale; `flat` for a plane.
Vec3 shapeSize(const SceneObject& object, bool& flat) {
  flat = false;
  const MeshRenderer* renderer = object.getComponent<MeshRenderer>();
  if (!renderer) return Vec3(1.0f);
  const MeshShape& shape = renderer->shape;
  if (shape.primitive == "box") return shape.size;
  if (shape.primitive == "plane") {
    flat = true;
    return Vec3(shape.size.x, 0.0f, shape.size.z);
  }
  return Vec3(shape.size.x, shape.size.y, shape.size.x);
}

}  // namespace

void NavMeshSource::appendTo(nav::NavMeshGeometry& geometry) const {
  bool flat = false;
  const Vec3 half = shapeSize(sceneObject(), flat) * 0.5f;
  const Transform& t = transform();
  if (kind == NavMeshSourceKind::Walkable) {
    const float top = flat ? 0.0f : half.y;
    // Each corner goes through the full transform, so tilt and scale carry over to the ground and
    // ramps stay sloped.
    geometry.addQuad(t.transformPoint(Vec3(-half.x, top, -half.z)), t.transformPoint(Vec3(half.x, top, -half.z)),
                     t.transformPoint(Vec3(half.x, top, half.z)), t.transformPoint(Vec3(-half.x, top, half.z)));
    return;
  }
  const Vec3 scale = t.lossyScale();
  nav::NavObstacleBox box;
  box.center = t.transformPoint(Vec3(0.0f));
  // Mirrored objects have negative scale; abs keeps the extents positive.
  box.halfExtents = glm::max(glm::abs(half * scale), Vec3(kMinimumHalfExtent));
  // The turn about +Y alone: the heading of the box's forward axis on the ground plane.
  const Vec3 forward = t.rotation() * Vec3(0.0f, 0.0f, 1.0f);
  // With x as the first argument, the heading is 0 along +Z and 90 along +X.
  box.yawDegrees = glm::degrees(std::atan2(forward.x, forward.z));
  geometry.addObstacle(box);
}

}  // namespace engine
