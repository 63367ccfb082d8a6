#include <gtest/gtest.h>

#include "game/vorlan/tween/BezierCurve.hpp"

namespace {

using engine::Vec3;
using VorlanLibrary::Core::MathTools::BezierCurve;

// The control points of a curved move: start, start + p0, start + p1, end, deliberately not symmetric.
const Vec3 kStart{1.0f, 2.0f, -1.0f};
const Vec3 kSecond{2.0f, 6.0f, 0.0f};
const Vec3 kThird{5.0f, -2.0f, 4.0f};
const Vec3 kEnd{7.0f, 3.0f, 2.0f};

struct CurveCase {
  float t;
  Vec3 expected;
};

// Worked out from the Bernstein form (1-t)^3 P0 + 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3, so a slip in the
// power-basis coefficients shows. t = -0.5 and 1.5 are the overshoot of Back and Elastic eases.
const CurveCase kCases[] = {
    {0.0f, {1.0f, 2.0f, -1.0f}},
    {0.25f, {2.078125f, 3.140625f, 0.171875f}},  // 27/64 P0 + 27/64 P1 + 9/64 P2 + 1/64 P3
    {0.5f, {3.625f, 2.125f, 1.625f}},            // (P0 + 3 P1 + 3 P2 + P3) / 8
    {1.0f, {7.0f, 3.0f, 2.0f}},
    {-0.5f, {1.375f, -16.125f, 0.875f}},  // 27/8 P0 - 27/8 P1 + 9/8 P2 - 1/8 P3
    {1.5f, {8.875f, 23.375f, -6.625f}},   // -1/8 P0 + 9/8 P1 - 27/8 P2 + 27/8 P3
};

TEST(BezierCurve, EvaluatesTheCubicThroughItsFourControlPoints) {
  for (const CurveCase& c : kCases) {
    const Vec3 point = BezierCurve::QuadraticBezierCurves(kStart, kSecond, kThird, kEnd, c.t);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(point[axis], c.expected[axis], 1e-5f) << "t = " << c.t << ", axis " << axis;
    }
  }
}

TEST(BezierCurve, StartsExactlyAtTheFirstControlPoint) {
  const Vec3 point = BezierCurve::QuadraticBezierCurves(kStart, kSecond, kThird, kEnd, 0.0f);
  EXPECT_EQ(point, kStart);
}

TEST(BezierCurve, KeepsItsOffsetsAsGiven) {
  const BezierCurve curve({0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, -3.0f});
  EXPECT_EQ(curve.p0(), Vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(curve.p1(), Vec3(1.0f, 2.0f, -3.0f));
}

}  // namespace
