#pragma once
// UiMesh: coloured, textured triangles that a graphic builds in its own space before the renderer maps them to
// screen pixels. Indices refer to the mesh's own vertices.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/types.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

struct UiVertex {
  Vec2 position{0.0f, 0.0f};
  Vec2 uv{0.0f, 0.0f};
  Color color = Color::white();
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;

  // An axis-aligned quad; uv is (u0, v0, u1, v1) with v0 on the lower edge.
  void addQuad(const Rect& rect, const Vec4& uv, const Color& color);
  // A convex polygon as a fan from its first point; uvs follow from where each point lies in `frame`, which maps
  // to the uv rectangle.
  void addConvexPolygon(std::span<const Vec2> points, const Rect& frame, const Vec4& uv, const Color& color);
  void clear();
  std::size_t triangleCount() const { return indices.size() / 3; }
  // Sum of the triangles' areas (tests and diagnostics).
  float area() const;
};

}  // namespace engine::ui
