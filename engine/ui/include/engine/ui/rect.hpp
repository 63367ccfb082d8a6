#pragma once
// Rect: an axis-aligned rectangle given by its lower-left corner and its size, y up. UI rectangles are in the
// local space of a rect transform (origin at its pivot) or in screen pixels (origin bottom-left).
#include <algorithm>

#include "engine/math/types.hpp"

namespace engine::ui {

struct Rect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float width = 0.0f;
  float height = 0.0f;

  static Rect fromMinMax(const Vec2& min, const Vec2& max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Lower and left edges inside, upper and right edges outside, so that two rectangles sharing an edge never
  // both contain a point of it.
  bool contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // The overlap of two rectangles; an empty overlap has zero width or height.
  Rect intersect(const Rect& other) const {
    const Vec2 lo = glm::max(min(), other.min());
    const Vec2 hi = glm::max(lo, glm::min(max(), other.max()));
    return fromMinMax(lo, hi);
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui
