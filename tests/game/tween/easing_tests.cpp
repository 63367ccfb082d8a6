#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>

#include "game/vorlan/tween/Easing.hpp"

namespace {

using VorlanLibrary::Core::EasingTools::Easing;
using EaseFunction = float (*)(float);

// Expected values were worked out in double precision straight from each curve's formula, with pi, c4 = 2pi/3,
// c5 = 2pi/4.5 and the Back constants taken at their single-precision values, then rounded to float. Float
// arithmetic may differ from them by a few units in the last place of the larger of 1 and the value.
::testing::AssertionResult closeToReference(float actual, float expected) {
  const float tolerance = 4.0f * FLT_EPSILON * std::fmax(1.0f, std::fabs(expected));
  if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected << " (off by "
                                       << std::fabs(actual - expected) << ", tolerance " << tolerance << ")";
}

// A value the formula does not define at that point (square root of a negative number).
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// -0.25 and 1.25 show that x is not clamped and that each half of an in-out curve carries on past its own end
// (the halves meet at 0.5 with the same value, so which one takes 0.5 itself does not show in a value);
// 0.25 and 0.75 fall in the two halves of the in-out curves; 0.25, 0.5, 0.75 and 1 in the four hops of
// EaseOutBounce.
constexpr std::array<float, 7> kPoints{-0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f};

struct CurveRow {
  const char* name;
  EaseFunction ease;
  std::array<float, kPoints.size()> expected;
};

// clang-format off
#define CURVE(function) #function, &Easing::function
const CurveRow kCurveTable[] = {
    // x =                              -0.25               0            0.25             0.5            0.75               1            1.25
    {CURVE(EaseLinear),       {         -0.25f,           0.0f,          0.25f,           0.5f,          0.75f,           1.0f,          1.25f}},
    {CURVE(EaseInSine),       {  0.0761204734f,           0.0f,  0.0761204734f,   0.292893231f,   0.617316604f,           1.0f,    1.38268352f}},
    {CURVE(EaseOutSine),      {  -0.382683456f,           0.0f,   0.382683456f,   0.707106769f,   0.923879564f,           1.0f,   0.923879504f}},
    {CURVE(EaseInOutSine),    {   0.146446615f,           0.0f,   0.146446615f,           0.5f,   0.853553414f,           1.0f,   0.853553355f}},
    {CURVE(EaseInQuad),       {        0.0625f,           0.0f,        0.0625f,          0.25f,        0.5625f,           1.0f,        1.5625f}},
    {CURVE(EaseOutQuad),      {       -0.5625f,           0.0f,        0.4375f,          0.75f,        0.9375f,           1.0f,        0.9375f}},
    {CURVE(EaseInOutQuad),    {         0.125f,           0.0f,         0.125f,           0.5f,         0.875f,           1.0f,         0.875f}},
    {CURVE(EaseInCubic),      {     -0.015625f,           0.0f,      0.015625f,         0.125f,      0.421875f,           1.0f,      1.953125f}},
    {CURVE(EaseOutCubic),     {     -0.953125f,           0.0f,      0.578125f,         0.875f,      0.984375f,           1.0f,      1.015625f}},
    {CURVE(EaseInOutCubic),   {       -0.0625f,           0.0f,        0.0625f,           0.5f,        0.9375f,           1.0f,        1.0625f}},
    {CURVE(EaseInQuart),      {    0.00390625f,           0.0f,    0.00390625f,        0.0625f,    0.31640625f,           1.0f,    2.44140625f}},
    {CURVE(EaseOutQuart),     {   -1.44140625f,           0.0f,    0.68359375f,        0.9375f,    0.99609375f,           1.0f,    0.99609375f}},
    {CURVE(EaseInOutQuart),   {       0.03125f,           0.0f,       0.03125f,           0.5f,       0.96875f,           1.0f,       0.96875f}},
    {CURVE(EaseInQuint),      { -0.0009765625f,           0.0f,  0.0009765625f,       0.03125f,   0.237304688f,           1.0f,    3.05175781f}},
    {CURVE(EaseOutQuint),     {   -2.05175781f,           0.0f,   0.762695312f,       0.96875f,   0.999023438f,           1.0f,    1.00097656f}},
    {CURVE(EaseInOutQuint),   {     -0.015625f,           0.0f,      0.015625f,           0.5f,      0.984375f,           1.0f,      1.015625f}},
    {CURVE(EaseInExpo),       {0.000172633489f,           0.0f, 0.00552427163f,       0.03125f,   0.176776692f,           1.0f,    5.65685415f}},
    {CURVE(EaseOutExpo),      {   -4.65685415f,           0.0f,   0.823223293f,       0.96875f,   0.994475722f,           1.0f,   0.999827385f}},
    {CURVE(EaseInOutExpo),    {1.52587891e-05f,           0.0f,      0.015625f,           0.5f,      0.984375f,           1.0f,   0.999984741f}},
    {CURVE(EaseInCirc),       {  0.0317541622f,           0.0f,  0.0317541622f,   0.133974597f,   0.338562161f,           1.0f,          kNone}},
    {CURVE(EaseOutCirc),      {          kNone,           0.0f,   0.661437809f,   0.866025388f,   0.968245864f,           1.0f,   0.968245864f}},
    {CURVE(EaseInOutCirc),    {  0.0669872984f,           0.0f,  0.0669872984f,           0.5f,   0.933012724f,           1.0f,   0.933012724f}},
    {CURVE(EaseInBack),       {  -0.148560941f,           0.0f, -0.0641365647f,  -0.087697506f,   0.182590306f,           1.0f,    2.61780477f}},
    {CURVE(EaseOutBack),      {   -1.61780477f,           0.0f,   0.817409694f,    1.08769751f,    1.06413651f,           1.0f,      1.148561f}},
    {CURVE(EaseInOutBack),    {  -0.549045503f,           0.0f, -0.0996818393f,           0.5f,    1.09968185f,           1.0f,    1.54904556f}},
    {CURVE(EaseInElastic),    {8.63166279e-05f,           0.0f,-0.00552427163f, -0.0156249907f,  0.0883883759f,           1.0f,    2.82842755f}},
    {CURVE(EaseOutElastic),   {   -1.82842803f,           0.0f,   0.911611617f,      1.015625f,    1.00552428f,           1.0f,   0.999913692f}},
    {CURVE(EaseInOutElastic), {-7.6294109e-06f,           0.0f,  0.0119694397f,           0.5f,   0.988030553f,           1.0f,    1.00000763f}},
    {CURVE(EaseInBounce),     {   -0.64453125f,           0.0f,    0.02734375f,      0.234375f,    0.52734375f,           1.0f,    0.52734375f}},
    {CURVE(EaseOutBounce),    {    0.47265625f,           0.0f,    0.47265625f,      0.765625f,    0.97265625f,           1.0f,    1.64453125f}},
    {CURVE(EaseInOutBounce),  {    -1.1171875f,           0.0f,     0.1171875f,           0.5f,     0.8828125f,           1.0f,     2.1171875f}},
};
#undef CURVE
// clang-format on

struct PointRow {
  const char* name;
  EaseFunction ease;
  float x;
  float expected;
};

// Points the common columns miss: the documented step back past the end, each hop of the bounce well inside it,
// the exponential tails next to the exact ends, and the inner swings of Elastic and Back.
const PointRow kPointTable[] = {
    {"EaseOutQuad", &Easing::EaseOutQuad, 1.05f, 0.997500002f},
    {"EaseInQuad", &Easing::EaseInQuad, 0.1f, 0.0100000007f},
    {"EaseOutBounce", &Easing::EaseOutBounce, 0.3f, 0.680625081f},
    {"EaseOutBounce", &Easing::EaseOutBounce, 0.4f, 0.909999967f},
    {"EaseOutBounce", &Easing::EaseOutBounce, 0.8f, 0.939999998f},
    {"EaseOutBounce", &Easing::EaseOutBounce, 0.95f, 0.984531224f},
    {"EaseInExpo", &Easing::EaseInExpo, 0.05f, 0.00138106791f},
    {"EaseOutExpo", &Easing::EaseOutExpo, 0.95f, 0.99861896f},
    {"EaseInOutExpo", &Easing::EaseInOutExpo, 0.05f, 0.0009765625f},
    {"EaseInOutExpo", &Easing::EaseInOutExpo, 0.95f, 0.999023438f},
    {"EaseOutElastic", &Easing::EaseOutElastic, 0.1f, 1.25f},
    {"EaseInElastic", &Easing::EaseInElastic, 0.9f, -0.250000209f},
    {"EaseInOutElastic", &Easing::EaseInOutElastic, 0.1f, 0.000339157908f},
    {"EaseInOutElastic", &Easing::EaseInOutElastic, 0.9f, 0.99966085f},
    {"EaseInOutBack", &Easing::EaseInOutBack, 0.1f, -0.0375185534f},
    {"EaseInOutBack", &Easing::EaseInOutBack, 0.9f, 1.03751862f},
    {"EaseInBack", &Easing::EaseInBack, 1.05f, 1.25142431f},
};

TEST(Easing, EveryCurveMatchesItsFormulaInsideAndOutsideTheUnitRange) {
  for (const CurveRow& row : kCurveTable) {
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
      if (std::isnan(row.expected[i])) continue;
      EXPECT_TRUE(closeToReference(row.ease(kPoints[i]), row.expected[i])) << row.name << "(" << kPoints[i] << ")";
    }
  }
}

TEST(Easing, CurvesMatchTheirFormulaAtPointsInsideEachBranch) {
  for (const PointRow& row : kPointTable) {
    EXPECT_TRUE(closeToReference(row.ease(row.x), row.expected)) << row.name << "(" << row.x << ")";
  }
}

TEST(Easing, CircularCurvesAreNotANumberWhereTheSquareRootHasNoRealValue) {
  EXPECT_TRUE(std::isnan(Easing::EaseInCirc(1.25f)));
  EXPECT_TRUE(std::isnan(Easing::EaseInCirc(-1.25f)));
  EXPECT_TRUE(std::isnan(Easing::EaseOutCirc(-0.25f)));
  EXPECT_TRUE(std::isnan(Easing::EaseOutCirc(2.25f)));
  EXPECT_TRUE(std::isnan(Easing::EaseInOutCirc(-0.75f)));
  EXPECT_TRUE(std::isnan(Easing::EaseInOutCirc(1.75f)));
}

// The exact ends are equality tests on x: only 0 and 1 themselves are caught, and their neighbours one float
// away follow the formula (2^-10 = 0.0009765625 away from the end for the exponential tails).
TEST(Easing, ExpoAndElasticReturnExactEndsOnlyAtExactlyZeroAndOne) {
  const EaseFunction exactAtBothEnds[] = {&Easing::EaseInOutExpo, &Easing::EaseInElastic, &Easing::EaseOutElastic,
                                          &Easing::EaseInOutElastic};
  for (EaseFunction ease : exactAtBothEnds) {
    EXPECT_EQ(ease(0.0f), 0.0f);
    EXPECT_EQ(ease(-0.0f), 0.0f);
    EXPECT_EQ(ease(1.0f), 1.0f);
  }
  EXPECT_EQ(Easing::EaseInExpo(0.0f), 0.0f);
  EXPECT_EQ(Easing::EaseOutExpo(1.0f), 1.0f);

  const float justAboveZero = std::nextafter(0.0f, 1.0f);
  const float justBelowOne = std::nextafter(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(Easing::EaseInExpo(justAboveZero), 0.0009765625f);
  EXPECT_FLOAT_EQ(Easing::EaseOutExpo(justBelowOne), 1.0f - 0.0009765625f);
  EXPECT_FLOAT_EQ(Easing::EaseInOutExpo(justAboveZero), 0.0009765625f / 2.0f);
  EXPECT_FLOAT_EQ(Easing::EaseInOutExpo(justBelowOne), 1.0f - 0.0009765625f / 2.0f);
  // -2^-10 sin(-10.75 c4) and 2^-10 sin(9.25 c4) + 1: half the tail, since the sines are -1/2 and 1/2.
  EXPECT_NEAR(Easing::EaseInElastic(justAboveZero), -0.00048828125f, 1e-7f);
  EXPECT_NEAR(Easing::EaseOutElastic(justBelowOne), 1.00048828125f, 1e-6f);
}

}  // namespace
