#pragma once
// Screen geometry in pixels: y up, origin bottom-left, the same space as pointer positions.
#include "engine/math/types.hpp"

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool contains(const Vec2& point) const {
    return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
  }
  bool operator==(const ScreenRect&) const = default;
};

// Portrait when the height is at least the width (a square screen counts as portrait).
inline ScreenOrientation orientationOf(const Vec2& size) {
  return size.y >= size.x ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

}  // namespace engine
