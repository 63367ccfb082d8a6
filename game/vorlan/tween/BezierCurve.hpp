#pragma once
// The optional curved path of a position tween: two control offsets that bend the straight move from the start
// value to the end value. The offsets are relative to the operation's start value, not absolute points, so the
// same curve can be reused for moves that start anywhere.
#include "engine/math/types.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::MathTools {  // NOLINT(readability-identifier-naming)

class BezierCurve {
 public:
  // p0 and p1 are the offsets of the second and third control points from the start value.
  BezierCurve(const engine::Vec3& p0, const engine::Vec3& p1);

  const engine::Vec3& p0() const { return m_v3P0; }
  const engine::Vec3& p1() const { return m_v3P1; }

  // The cubic Bézier curve through the four control points p0 (at t = 0) to p3 (at t = 1), pulled towards p1
  // and p2:  (1 - t)^3 p0 + 3 (1 - t)^2 t p1 + 3 (1 - t) t^2 p2 + t^3 p3. Despite the name it is cubic.
  // t is not clamped: outside [0, 1] the curve extends past its ends, which is how eases that overshoot move
  // beyond the end value. Evaluated per component in Horner form, in single precision.
  static engine::Vec3 QuadraticBezierCurves(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                                            const engine::Vec3& p3, float t);

 private:
  engine::Vec3 m_v3P0;
  engine::Vec3 m_v3P1;
};

}  // namespace VorlanLibrary::Core::MathTools
