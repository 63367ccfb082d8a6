#include "engine/ui/fill_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace engine::ui {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

int wrap(int origin, int count) { return origin >= 0 && origin < count ? origin : 0; }

Vec2 rotate(const Vec2& v, float degrees) {
  const float c = std::cos(degrees * kDegrees);
  const float s = std::sin(degrees * kDegrees);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// A convex polygon of at most a few points: a square cut by two half-planes has at most six.
struct Polygon {
  std::array<Vec2, 8> points{};
  std::size_t count = 0;
  void add(const Vec2& p) { points[count++] = p; }
};

// Keeps the part of a convex polygon where side(p) >= 0, side being linear in p.
template <class Side>
Polygon clip(const Polygon& polygon, Side side) {
  Polygon out;
  for (std::size_t i = 0; i < polygon.count; ++i) {
    const Vec2 a = polygon.points[i];
    const Vec2 b = polygon.points[(i + 1) % polygon.count];
    const float sa = side(a);
    const float sb = side(b);
    if (sa >= 0.0f) out.add(a);
    if ((sa > 0.0f && sb < 0.0f) || (sa < 0.0f && sb > 0.0f)) out.add(a + (b - a) * (sa / (sa - sb)));
  }
  return out;
}

// The unit square's part inside the wedge from direction `start` turning `sweep` degrees (at most 180) round
// `apex`, counter-clockwise for sense +1 and clockwise for -1.
Polygon wedge(const Vec2& apex, const Vec2& start, float sweep, float sense) {
  const Vec2 end = rotate(start, sense * sweep);
  Polygon square;
  for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) square.add(corner);
  square = clip(square, [&](const Vec2& p) { return sense * cross(start, p - apex); });
  return clip(square, [&](const Vec2& p) { return sense * cross(p - apex, end); });
}

struct Radial {
  Vec2 apex;
  Vec2 clockwiseStart;  // where a clockwise sweep begins
  float range;          // degrees
};

Radial radialFor(FillMethod method, int origin) {
  switch (method) {
    case FillMethod::Radial90: {
      static const Radial corners[4] = {
          {{0, 0}, {0, 1}, 90}, {{0, 1}, {1, 0}, 90}, {{1, 1}, {0, -1}, 90}, {{1, 0}, {-1, 0}, 90}};
      return corners[wrap(origin, 4)];
    }
    case FillMethod::Radial180: {
      static const Radial edges[4] = {
          {{0.5f, 0}, {-1, 0}, 180}, {{0, 0.5f}, {0, 1}, 180}, {{0.5f, 1}, {1, 0}, 180}, {{1, 0.5f}, {0, -1}, 180}};
      return edges[wrap(origin, 4)];
    }
    default: {
      static const Radial centre[4] = {{{0.5f, 0.5f}, {0, -1}, 360},
                                       {{0.5f, 0.5f}, {1, 0}, 360},
                                       {{0.5f, 0.5f}, {0, 1}, 360},
                                       {{0.5f, 0.5f}, {-1, 0}, 360}};
      return centre[wrap(origin, 4)];
    }
  }
}

Rect lerpRect(const Vec4& uv, float t0, float t1, bool horizontal) {
  if (horizontal) {
    const float u0 = uv.x + (uv.z - uv.x) * t0;
    const float u1 = uv.x + (uv.z - uv.x) * t1;
    return {u0, uv.y, u1 - u0, uv.w - uv.y};
  }
  const float v0 = uv.y + (uv.w - uv.y) * t0;
  const float v1 = uv.y + (uv.w - uv.y) * t1;
  return {uv.x, v0, uv.z - uv.x, v1 - v0};
}

}  // namespace

void appendFill(UiMesh& mesh, const Rect& rect, const Vec4& uv, const Color& color, const FillSettings& fill) {
  if (!(fill.amount > 0.0f)) return;  // also NaN
  const float amount = std::min(fill.amount, 1.0f);

  if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
    const bool horizontal = fill.method == FillMethod::Horizontal;
    const bool fromFar = wrap(fill.origin, 2) == 1;  // right or top
    const float t0 = fromFar ? 1.0f - amount : 0.0f;
    const float t1 = fromFar ? 1.0f : amount;
    Rect part = rect;
    if (horizontal) {
      part.x = rect.x + rect.width * t0;
      part.width = rect.width * (t1 - t0);
    } else {
      part.y = rect.y + rect.height * t0;
      part.height = rect.height * (t1 - t0);
    }
    const Rect partUv = lerpRect(uv, t0, t1, horizontal);
    mesh.addQuad(part, Vec4(partUv.x, partUv.y, partUv.x + partUv.width, partUv.y + partUv.height), color);
    return;
  }

  const Radial radial = radialFor(fill.method, fill.origin);
  const float sense = fill.clockwise ? -1.0f : 1.0f;
  const float sweep = amount * radial.range;
  // A counter-clockwise corner or edge fill starts from the far side of its range.
  Vec2 start = radial.clockwiseStart;
  if (!fill.clockwise && radial.range < 360.0f) start = rotate(start, -radial.range);

  // Wedges wider than 180 degrees are not convex: split them in two.
  Polygon parts[2];
  std::size_t partCount = 1;
  if (sweep <= 180.0f) {
    parts[0] = wedge(radial.apex, start, sweep, sense);
  } else {
    parts[0] = wedge(radial.apex, start, 180.0f, sense);
    parts[1] = wedge(radial.apex, rotate(start, sense * 180.0f), sweep - 180.0f, sense);
    partCount = 2;
  }
  for (std::size_t i = 0; i < partCount; ++i) {
    Polygon& part = parts[i];
    for (std::size_t k = 0; k < part.count; ++k) part.points[k] = rect.min() + part.points[k] * rect.size();
    mesh.addConvexPolygon(std::span<const Vec2>(part.points.data(), part.count), rect, uv, color);
  }
}

}  // namespace engine::ui
