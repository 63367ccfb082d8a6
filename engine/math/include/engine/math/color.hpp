/*
 * An RGBA value with component-wise arithmetic, a few constants and linear blends. The operators
 * do not clamp, so results can leave the nominal range.
 */
#pragma once
// Colours are four floats (r, g, b, a), nominally in [0, 1].
#include <algorithm>

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
  // Alpha is scaled too: white() * 0.5f is half transparent, not an opaque grey.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // Alpha is subtracted as well, so the difference of two opaque colours has alpha 0.
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
};

// Component-wise blend with t clamped to [0, 1].
inline Color lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// A t outside [0, 1] extrapolates: a component going from 0.2 to 0.6 with t = 1.5 becomes 0.2 +
// 0.4 * 1.5 = 0.8.
inline Color lerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
