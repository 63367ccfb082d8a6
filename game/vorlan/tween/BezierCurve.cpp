#include "game/vorlan/tween/BezierCurve.hpp"

namespace VorlanLibrary::Core::MathTools {

BezierCurve::BezierCurve(const engine::Vec3& p0, const engine::Vec3& p1) : m_v3P0(p0), m_v3P1(p1) {}

engine::Vec3 BezierCurve::QuadraticBezierCurves(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                                                const engine::Vec3& p3, float t) {
  // Power-basis coefficients of the cubic, so the evaluation costs three multiply-adds per component.
  const engine::Vec3 linear = 3.0f * (p1 - p0);
  const engine::Vec3 quadratic = 3.0f * (p0 + p2) - 6.0f * p1;
  const engine::Vec3 cubic = p3 + 3.0f * (p1 - p2) - p0;
  return p0 + t * (linear + t * (quadratic + t * cubic));
}

}  // namespace VorlanLibrary::Core::MathTools
