/*
 * Collects UI geometry into one vertex list and one index list, with commands that each cover a
 * contiguous run of indices drawn under one state. Every shape ends in addTriangles, which shifts
 * the caller's local indices and either extends the last command or opens a new one. Commands
 * point into the index list, and indices into the vertex list, so the three are cleared together.
 */
#include "engine/render/gl/ui_draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render {

namespace {

bool sameState(const UiDrawState& a, const UiDrawState& b) {
  if (a.texture != b.texture || a.clip != b.clip) return false;
  // Presence must match before identities are compared, since the next line dereferences both
  // optionals.
  if (a.material.has_value() != b.material.has_value()) return false;
  return !a.material || a.material->identity() == b.material->identity();
}

}  // namespace

void UiDrawList::addTriangles(std::span<const UiVertex> vertices, std::span<const std::uint32_t> indices,
                              const UiDrawState& state) {
  if (vertices.empty() || indices.empty()) return;
  // Taken before the insert, so it is the position of the first new vertex. With 4 vertices
  // stored, a quad's 0, 1, 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  const auto firstIndex = static_cast<std::uint32_t>(indices_.size());
  for (std::uint32_t index : indices) indices_.push_back(base + index);
  // Only the last command can grow, because its indices end where the new ones begin. This also
  // keeps the drawing order: states A, B, A give three commands.
  if (!commands_.empty() && sameState(commands_.back().state, state)) {
    commands_.back().indexCount += static_cast<std::uint32_t>(indices.size());
  } else {
    commands_.push_back({state, firstIndex, static_cast<std::uint32_t>(indices.size())});
  }
}

void UiDrawList::addQuad(const UiRect& rect, const Color& color, const UiDrawState& state, const Vec4& uv) {
  const UiVertex vertices[4] = {{{rect.x, rect.y}, {uv.x, uv.y}, color},
                                {{rect.right(), rect.y}, {uv.z, uv.y}, color},
                                {{rect.right(), rect.top()}, {uv.z, uv.w}, color},
                                {{rect.x, rect.top()}, {uv.x, uv.w}, color}};
  const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  addTriangles(vertices, indices, state);
}

void UiDrawList::addHorizontalFill(const UiRect& rect, float amount, const Color& color, const UiDrawState& state) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  // The texture range shrinks with the width, so the image is cut off and not squeezed: 0.25 of a
  // 200 wide rect draws 50 units with u from 0 to 0.25.
  addQuad({rect.x, rect.y, rect.width * amount, rect.height}, color, state, Vec4(0.0f, 0.0f, amount, 1.0f));
}

void UiDrawList::addRadialFill(const UiRect& rect, float amount, const Color& color, const UiDrawState& state) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  if (amount >= 1.0f) {
    addQuad(rect, color, state);
    return;
  }
  // A fan from the centre, clockwise from 12 o'clock, clipped to the rectangle: points on the
  // rectangle's border at evenly spaced angles keep the edges straight.
  const Vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
  // A full turn would take 64 steps, so a quarter takes 16; tiny amounts still get 4.
  const int steps = std::max(4, static_cast<int>(std::ceil(amount * 64.0f)));
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  auto point = [&](float angle) {
    // Direction clockwise from up; scaled to hit the square [-1, 1]^2 border, then to the rect.
    const Vec2 d(std::sin(angle), std::cos(angle));
    // The larger of |sin| and |cos| is at least about 0.707, so this never divides by zero. At 45
    // degrees the scale is 1.414 and the point lands on the corner (1, 1).
    const float scale = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
    const Vec2 local = d * scale;  // in [-1, 1]
    const Vec2 uv = local * 0.5f + Vec2(0.5f);
    return UiVertex{{rect.x + uv.x * rect.width, rect.y + uv.y * rect.height}, uv, color};
  };
  vertices.push_back({centre, {0.5f, 0.5f}, color});
  const float total = amount * 2.0f * std::numbers::pi_v<float>;
  std::vector<float> angles;
  for (int i = 0; i <= steps; ++i) angles.push_back(total * static_cast<float>(i) / static_cast<float>(steps));
  // The corners must be fan points too, or the chord across them cuts the corner off.
  for (int corner = 0; corner < 4; ++corner) {
    // Corners sit at 45, 135, 225 and 315 degrees; a half fill keeps the first two.
    const float angle = (0.25f + 0.5f * static_cast<float>(corner)) * std::numbers::pi_v<float>;
    if (angle < total) angles.push_back(angle);
  }
  // Corners were appended after the even steps, and the fan needs its points in angular order. A
  // corner that coincides with a step only adds a triangle without area.
  std::sort(angles.begin(), angles.end());
  for (float angle : angles) vertices.push_back(point(angle));
  // Vertex 0 is the centre and the border points are 1 to angles.size(), so the last triangle must
  // start one point before the end.
  for (std::uint32_t i = 1; i < static_cast<std::uint32_t>(angles.size()); ++i) {
    indices.insert(indices.end(), {0, i, i + 1});
  }
  addTriangles(vertices, indices, state);
}

void UiDrawList::clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
}

}  // namespace engine::render
