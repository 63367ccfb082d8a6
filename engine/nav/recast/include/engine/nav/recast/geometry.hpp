#pragma once
// The input of a navigation mesh build: ground triangles and obstacle boxes, in world space.
//
// Triangles are walkable where their slope allows, whatever their winding. Obstacle boxes (the
// town's buildings) are not rasterised: their footprint, grown by the agent radius, is cut out of
// the walkable ground between the box's bottom (less one climb step) and its top.
#include <cstdint>
#include <vector>

#include "engine/math/types.hpp"

namespace engine::nav {

struct NavObstacleBox {
  Vec3 center{0.0f, 0.0f, 0.0f};
  // Half the box's size along its own axes. [m, > 0]
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  // Rotation about +Y; positive turns +Z towards +X. [degrees]
  float yawDegrees = 0.0f;
};

struct NavMeshGeometry {
  std::vector<Vec3> vertices;
  // Three indices into vertices per triangle.
  std::vector<std::uint32_t> indices;
  std::vector<NavObstacleBox> obstacles;

  void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  // Two triangles a-b-c and a-c-d; the corners go around the quad in either direction.
  void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
  // A flat rectangle at height y spanning [min.x, max.x] x [min.y, max.y] on the ground plane (x, z).
  void addGroundRectangle(const Vec2& min, const Vec2& max, float y);
  void addObstacle(const NavObstacleBox& box) { obstacles.push_back(box); }

  std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine::nav
