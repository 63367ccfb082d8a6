/*
 * Appends triangles and quads to a shared vertex and index list, where each shape brings its own
 * vertices, so corners are never shared between shapes.
 */
#include "engine/nav/recast/geometry.hpp"

namespace engine::nav {

void NavMeshGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavMeshGeometry::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavMeshGeometry::addGroundRectangle(const Vec2& min, const Vec2& max, float y) {
  // This corner order gives both triangles an upward (+y) normal, provided min is below max on
  // both axes.
  addQuad(Vec3(min.x, y, min.y), Vec3(min.x, y, max.y), Vec3(max.x, y, max.y), Vec3(max.x, y, min.y));
}

}  // namespace engine::nav
