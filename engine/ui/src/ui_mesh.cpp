/*
 * Collects coloured, textured triangles in one shared vertex list and index list. Each add call
 * appends its corners and offsets its indices by the vertex count before it, so shapes can be
 * mixed freely until clear empties both lists.
 */
#include "engine/ui/ui_mesh.hpp"

#include <cmath>

namespace engine::ui {

void UiMesh::addQuad(const Rect& rect, const Vec4& uv, const Color& color) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({rect.min(), Vec2(uv.x, uv.y), color});
  vertices.push_back({Vec2(rect.x, rect.y + rect.height), Vec2(uv.x, uv.w), color});
  vertices.push_back({rect.max(), Vec2(uv.z, uv.w), color});
  vertices.push_back({Vec2(rect.x + rect.width, rect.y), Vec2(uv.z, uv.y), color});
  // Two triangles share the diagonal from corner 0 to corner 2. A second quad has base 4 and adds
  // 4, 5, 6, 6, 7, 4.
  for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + i);
}

void UiMesh::addConvexPolygon(std::span<const Vec2> points, const Rect& frame, const Vec4& uv, const Color& color) {
  if (points.size() < 3) return;
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (const Vec2& p : points) {
    // A frame with no width or height pins that axis to 0 instead of dividing by zero.
    const Vec2 t((frame.width != 0.0f ? (p.x - frame.x) / frame.width : 0.0f),
                 (frame.height != 0.0f ? (p.y - frame.y) / frame.height : 0.0f));
    vertices.push_back({p, Vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y), color});
  }
  // Fans out from the first point, which is right only for convex outlines: 5 points give 0-1-2,
  // 0-2-3 and 0-3-4.
  for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
}

void UiMesh::clear() {
  vertices.clear();
  indices.clear();
}

float UiMesh::area() const {
  float total = 0.0f;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec2 a = vertices[indices[i]].position;
    const Vec2 b = vertices[indices[i + 1]].position;
    const Vec2 c = vertices[indices[i + 2]].position;
    // The absolute value makes winding irrelevant; overlapping triangles are counted twice.
    total += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
  }
  return total;
}

}  // namespace engine::ui
