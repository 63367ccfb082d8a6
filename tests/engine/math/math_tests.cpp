// The runtime's rotation, interpolation, smoothing and random rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/random.hpp"
#include "engine/math/scalar.hpp"
#include "engine/math/vector.hpp"

using namespace engine;

namespace {

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  // The tolerance is an absolute distance. A NaN component makes this comparison false, so it ends
  // in a failure and not in a silent pass.
  if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}
// The same rotation (q and -q are one rotation).
::testing::AssertionResult sameRotation(const Quat& a, const Quat& b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so this
  // accepts differences up to about half a degree. Taking the absolute value makes q and -q match.
  // Inputs must be of unit length, as a longer one would inflate the result.
  if (std::fabs(quaternion::dot(a, b)) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x
                                       << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

// ---- Quaternions ----

TEST(Quaternion, EulerRotationsFollowTheLeftHandedAxes) {
  struct Case {
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "E(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
    // A quarter turn about Y carries +Z onto +X, one about X carries +Z onto -Y, and one about Z
    // carries +X onto +Y. Together the rows fix the sign of rotation about each axis.
    EXPECT_TRUE(near(quaternion::fromEuler(c.euler) * c.input, c.expected));
  }
}

TEST(Quaternion, EulerAppliesZThenXThenYAboutFixedAxes) {
  // The product reads right to left: 10 degrees about Z, then 20 about X, then 30 about Y. The
  // Euler arguments below are in x, y, z order instead.
  const Quat composed = quaternion::angleAxis(30, Vec3(0, 1, 0)) * quaternion::angleAxis(20, Vec3(1, 0, 0)) *
                        quaternion::angleAxis(10, Vec3(0, 0, 1));
  EXPECT_TRUE(sameRotation(quaternion::fromEuler(20, 30, 10), composed));
  // a * b rotates by b first, then by a.
  const Vec3 v(0, 0, 1);
  const Quat a = quaternion::fromEuler(0, 90, 0), b = quaternion::fromEuler(90, 0, 0);
  EXPECT_TRUE(near((a * b) * v, a * (b * v)));
  // The order shows in the result: b takes +Z to -Y, which a leaves alone. Applying a first would
  // give +X, which b leaves alone.
  EXPECT_TRUE(near((a * b) * v, Vec3(0, -1, 0)));
  const Quat identity = identityQuat();
  EXPECT_EQ(Vec4(identity.x, identity.y, identity.z, identity.w), Vec4(0, 0, 0, 1));
  // Four different components show that the helper takes x, y, z, w, with w last.
  const Quat q = quat(0.1f, 0.2f, 0.3f, 0.9f);
  EXPECT_EQ(Vec4(q.x, q.y, q.z, q.w), Vec4(0.1f, 0.2f, 0.3f, 0.9f));
}

TEST(Quaternion, EulerReadBackFoldsIntoZeroTo360) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{-45, 0, 0}, {315, 0, 0}},   {{90, 30, 20}, {90, 10, 0}},  // gimbal: z folds into y
      {{10, 20, 30}, {10, 20, 30}}, {{0, -90, 0}, {0, 270, 0}},    {{0, 0, 400}, {0, 0, 40}},
      {{-90, 0, 0}, {270, 0, 0}},   {{120, 0, 0}, {60, 180, 180}},  // x reads back in [0, 90] or [270, 360)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "E(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    // A pitch beyond 90 degrees comes back as its supplement with the other two angles turned by
    // 180, so 120 reads as 60, 180, 180. At a pitch of exactly 90 only the difference of y and z
    // counts, so 30 and 20 read as 10 and 0.
    const Vec3 back = quaternion::toEuler(quaternion::fromEuler(c.in));
    EXPECT_TRUE(near(back, c.out, 2e-3f));
    // The angles may differ from those put in, but they must rebuild the same rotation.
    EXPECT_TRUE(sameRotation(quaternion::fromEuler(back), quaternion::fromEuler(c.in)));
  }
  EXPECT_TRUE(near(quaternion::toEuler(identityQuat()), Vec3(0)));
}

TEST(Quaternion, LookRotationPointsZAlongForwardAndKeepsYNearUp) {
  const Quat q = quaternion::lookRotation(Vec3(3, 0, 0));  // need not be unit length
  EXPECT_TRUE(sameRotation(q, quaternion::fromEuler(0, 90, 0)));
  // This up vector is neither unit length nor perpendicular to forward. Forward is matched exactly
  // and up only settles the roll, which keeps the X axis level.
  const Quat tilted = quaternion::lookRotation(Vec3(0, 1, 1), Vec3(0, 2, 0));
  EXPECT_TRUE(near(tilted * Vec3(0, 0, 1), glm::normalize(Vec3(0, 1, 1))));
  EXPECT_TRUE(near(tilted * Vec3(1, 0, 0), Vec3(1, 0, 0)));
  const Quat back = quaternion::lookRotation(Vec3(0, 0, -1));
  EXPECT_TRUE(near(back * Vec3(0, 0, 1), Vec3(0, 0, -1)));
  // Half turns about X and about Y both take +Z to -Z. Checking the Y axis makes sure the one that
  // stays upright is chosen.
  EXPECT_TRUE(near(back * Vec3(0, 1, 0), Vec3(0, 1, 0)));
}

TEST(Quaternion, LookRotationDegenerateCases) {
  {
    log::LogCapture capture;
    // A zero forward vector gives no direction to look in, so the result is the identity and one
    // error is logged.
    EXPECT_TRUE(sameRotation(quaternion::lookRotation(Vec3(0)), identityQuat()));
    EXPECT_EQ(capture.countAt(log::Level::Error), 1);
  }
  // Forward along up, or up zero: the shortest rotation taking +Z onto forward.
  struct Case {
    Vec3 forward;
    Vec3 up;
  };
  const Case cases[] = {{{0, 5, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 1, 0}}, {{1, 1, 0}, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
    const Quat q = quaternion::lookRotation(c.forward, c.up);
    // Comparing with fromToRotation also pins the roll, which the check on the Z axis alone would
    // leave open.
    EXPECT_TRUE(sameRotation(q, quaternion::fromToRotation(Vec3(0, 0, 1), c.forward)));
    EXPECT_TRUE(near(q * Vec3(0, 0, 1), glm::normalize(c.forward)));
  }
  // Exactly opposite to +Z: any half turn that maps +Z onto -Z will do.
  EXPECT_TRUE(near(quaternion::fromToRotation(Vec3(0, 0, 1), Vec3(0, 0, -1)) * Vec3(0, 0, 1), Vec3(0, 0, -1)));
}

TEST(Quaternion, LerpClampsAndTakesTheShortPath) {
  const Quat a = identityQuat(), b = quaternion::fromEuler(0, 90, 0);
  EXPECT_TRUE(sameRotation(quaternion::lerp(a, b, 2.0f), b));
  EXPECT_TRUE(sameRotation(quaternion::lerp(a, b, -1.0f), a));
  // At t = 2 the unclamped form runs on past b, where the clamped form stops.
  EXPECT_FALSE(sameRotation(quaternion::lerpUnclamped(a, b, 2.0f), b));
  // At the midpoint the blend is symmetric, so it gives exactly half the angle. Other values of t
  // do not divide the angle evenly.
  EXPECT_TRUE(sameRotation(quaternion::lerp(a, b, 0.5f), quaternion::fromEuler(0, 45, 0)));
  const Quat negated = quat(-b.x, -b.y, -b.z, -b.w);  // the same rotation written the long way round
  EXPECT_TRUE(sameRotation(quaternion::lerp(a, negated, 0.5f), quaternion::fromEuler(0, 45, 0)));
  const Quat r = quaternion::lerp(a, b, 0.3f);
  // The straight line between two unit quaternions passes inside the unit sphere. Without
  // renormalising, the squared length here would be about 0.88.
  EXPECT_NEAR(quaternion::dot(r, r), 1.0f, 1e-6f);
}

TEST(Quaternion, SlerpMovesAtConstantAngularSpeedAndClamps) {
  const Quat a = identityQuat(), b = quaternion::fromEuler(0, 120, 0);
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(t);
    // The angle must grow in proportion to t, so t = 0.25 gives 30 degrees. A normalised straight
    // blend would give only about 27.8.
    EXPECT_TRUE(sameRotation(quaternion::slerp(a, b, t), quaternion::fromEuler(0, 120 * t, 0)));
  }
  EXPECT_TRUE(sameRotation(quaternion::slerp(a, b, 1.5f), b));
  EXPECT_TRUE(sameRotation(quaternion::slerp(a, b, -0.5f), a));
  const Quat negated = quat(-b.x, -b.y, -b.z, -b.w);
  // Without flipping the sign first, the path would run the long way and be at -120 degrees
  // halfway instead of 60.
  EXPECT_TRUE(sameRotation(quaternion::slerp(a, negated, 0.5f), quaternion::fromEuler(0, 60, 0)));
  // Nearly equal inputs fall back to the blend without dividing by a tiny sine.
  const Quat c = quaternion::fromEuler(0, 0.01f, 0);
  EXPECT_TRUE(sameRotation(quaternion::slerp(a, c, 0.5f), quaternion::fromEuler(0, 0.005f, 0)));
}

TEST(Quaternion, AngleEqualityAndRotateTowards) {
  const Quat a = identityQuat(), b = quaternion::fromEuler(0, 90, 0);
  EXPECT_NEAR(quaternion::angle(a, b), 90.0f, 1e-3f);
  EXPECT_EQ(quaternion::angle(a, a), 0.0f);
  // This pair brackets the tolerance: a turn of 0.01 degrees counts as equal and one of 1 degree
  // does not.
  EXPECT_TRUE(quaternion::approximately(a, quaternion::fromEuler(0, 0.01f, 0)));
  EXPECT_FALSE(quaternion::approximately(a, quaternion::fromEuler(0, 1, 0)));
  EXPECT_TRUE(sameRotation(quaternion::rotateTowards(a, b, 30), quaternion::fromEuler(0, 30, 0)));
  // The step is a limit, so 200 degrees stops at b after 90.
  EXPECT_TRUE(sameRotation(quaternion::rotateTowards(a, b, 200), b));
  EXPECT_TRUE(sameRotation(quaternion::normalize(quat(0, 0, 0, 0)), identityQuat()));
  // The square of 1e-30 underflows to zero in float, so this input must be handled like the zero
  // quaternion.
  EXPECT_TRUE(sameRotation(quaternion::normalize(quat(0, 0, 0, 1e-30f)), identityQuat()));
}

// ---- Vectors ----

TEST(Vector, NormaliseGivesZeroAtOrBelowTheEpsilon) {
  EXPECT_EQ(vector::normalize(Vec3(1e-6f, 0, 0)), Vec3(0));
  // The limit itself still gives zero; only lengths above 1e-5 are scaled to 1.
  EXPECT_EQ(vector::normalize(Vec3(1e-5f, 0, 0)), Vec3(0));
  EXPECT_TRUE(near(vector::normalize(Vec3(2e-5f, 0, 0)), Vec3(1, 0, 0)));
  EXPECT_TRUE(near(vector::normalize(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f)));
  EXPECT_EQ(vector::normalize(Vec2(0, 1e-6f)), Vec2(0));
}

TEST(Vector, MoveTowardsStepsAtMostTheDistanceAndNegativeMovesAway) {
  struct Case {
    Vec3 current, target;
    float maxDelta;
    Vec3 expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},   {{0, 0, 0}, {10, 0, 0}, 20, {10, 0, 0}},  // arrives, no overshoot
      {{0, 0, 0}, {0, 3, 4}, 5, {0, 3, 4}},                                              // exactly the distance
      {{0, 0, 0}, {10, 0, 0}, -2, {-2, 0, 0}},                                           // away from the target
      {{1, 1, 1}, {1, 1, 1}, -2, {1, 1, 1}},  // already there: no direction to move in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxDelta);
    // One rule covers the rows: move along the unit direction to the target by maxDelta, but stop
    // on the target if it is within reach. A negative step reverses the direction and has no such
    // stop.
    EXPECT_TRUE(near(vector::moveTowards(c.current, c.target, c.maxDelta), c.expected));
  }
}

TEST(Vector, CrossAngleAndApproximateEquality) {
  EXPECT_EQ(vector::cross(Vec3(1, 0, 0), Vec3(0, 1, 0)), Vec3(0, 0, 1));
  // The lengths 1 and 2 differ to show that the angle depends on direction alone.
  EXPECT_NEAR(vector::angle(Vec3(1, 0, 0), Vec3(0, 2, 0)), 90.0f, 1e-4f);
  EXPECT_NEAR(vector::angle(Vec3(1, 0, 0), Vec3(-1, 0, 0)), 180.0f, 1e-3f);
  // A zero vector has no direction; the angle is defined as 0 instead of NaN.
  EXPECT_EQ(vector::angle(Vec3(0), Vec3(1, 0, 0)), 0.0f);
  // The difference of 0.000005 is accepted and the one of 0.0001 below is rejected, which brackets
  // the tolerance.
  EXPECT_TRUE(vector::approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.000005f)));
  EXPECT_FALSE(vector::approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.0001f)));
  EXPECT_EQ(vector::lerp(Vec3(0), Vec3(10), 1.5f), Vec3(10));
  EXPECT_EQ(vector::lerpUnclamped(Vec3(0), Vec3(10), 1.5f), Vec3(15));
  // A length of 10 is scaled down to 5, so each component is halved and the direction is kept.
  EXPECT_TRUE(near(vector::clampMagnitude(Vec3(0, 6, 8), 5), Vec3(0, 3, 4)));
}

// ---- Scalars ----

TEST(Scalar, MoveTowardsStepsAtMostMaxDeltaAndNegativeMovesAway) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  const Case cases[] = {
      {0, 10, 3, 3}, {0, -10, 3, -3}, {0, 10, 20, 10}, {0, 10, -2, -2}, {0, -10, -2, 2}, {5, 5, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " by " << c.maxDelta);
    // The sign of maxDelta is relative to the target, so -2 moves to -2 when the target is 10 and
    // to 2 when it is -10.
    EXPECT_FLOAT_EQ(scalar::moveTowards(c.current, c.target, c.maxDelta), c.expected);
  }
}

TEST(Scalar, AngleDifferenceWrapsIntoPlusMinus180) {
  struct Case {
    float current, target, expected;
  };
  const Case cases[] = {{0, 270, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180}, {720, 45, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    // The difference is wrapped into the range above -180 up to and including 180, so both half
    // turns read as +180. From 350 to 10 the raw -340 becomes 20, and from 720 to 45 the raw -675
    // becomes 45.
    EXPECT_FLOAT_EQ(scalar::deltaAngle(c.current, c.target), c.expected);
  }
  // Unlike std::fmod, which would keep the sign and return -1, repeat maps negative input into the
  // range from 0 up to the length.
  EXPECT_FLOAT_EQ(scalar::repeat(-1.0f, 360.0f), 359.0f);
  EXPECT_FLOAT_EQ(scalar::repeat(725.0f, 360.0f), 5.0f);
}

TEST(Scalar, ClampBlendAndApproximateEquality) {
  // NaN passes through and is not turned into one of the ends.
  EXPECT_TRUE(std::isnan(scalar::clamp01(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(scalar::clamp01(-2.0f), 0.0f);
  EXPECT_EQ(scalar::lerp(2.0f, 4.0f, 3.0f), 4.0f);
  // Computed as 2 + (4 - 2) * 3 = 8, which the clamped form above cuts off at 4.
  EXPECT_EQ(scalar::lerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f);
  // The value is the third argument. An empty interval returns 0 instead of dividing by zero.
  EXPECT_EQ(scalar::inverseLerp(3.0f, 3.0f, 5.0f), 0.0f);
  EXPECT_FLOAT_EQ(scalar::inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  // The tolerance grows with the size of the operands: 0.5 is negligible at a million, while
  // 0.00001 is too much at 1.
  EXPECT_TRUE(scalar::approximately(1000000.0f, 1000000.5f));
  EXPECT_FALSE(scalar::approximately(1.0f, 1.00001f));
  EXPECT_TRUE(scalar::approximately(0.0f, 0.0f));
}

// Expected values worked out from the smoothing formula by hand (in double precision).
TEST(SmoothDamp, FloatFormMatchesTheFormula) {
  struct Case {
    float current, target, velocity, smoothTime, dt, maxSpeed;
    float out, outVelocity;
  };
  const float inf = scalar::kInfinity;
  // The first row can be followed by hand. The rate is 2 / smoothTime = 2 and the decay factor for
  // a step of 0.1 is 1 / 1.22108 = 0.818947. The output is 10 - 12 * 0.818947 = 0.172634 and the
  // velocity 4 * 0.818947 = 3.27579. In the row with maximum speed 5 the change counts as 5
  // instead of 10, so both results are half as large.
  const Case cases[] = {
      {0, 10, 0, 1, 0.1f, inf, 0.17263406f, 3.2757886f},
      {5, 5.5f, 2, 0.3f, 1.0f / 60.0f, inf, 5.0326282f, 1.9225221f},
      {10, -4, -3, 0.5f, 0.05f, inf, 9.6354702f, -11.137681f},
      {0, 100, 0, 1, 0.1f, 5, 0.086317031f, 1.6378943f},   // maximum speed clamps the change to 5 (5 per s x 1 s)
      {0, 1, 0, 0, 0.02f, inf, 0.99997347f, 0.52919849f},  // smooth time 0 becomes 1e-4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    // The velocity is passed by reference and overwritten, so each case works on its own copy.
    float v = c.velocity;
    const float out = scalar::smoothDamp(c.current, c.target, v, c.smoothTime, c.dt, c.maxSpeed);
    // The tolerance is relative for expected values above 1 and absolute below, so small results
    // do not demand more precision than float offers.
    EXPECT_NEAR(out, c.out, 2e-5f * std::max(1.0f, std::fabs(c.out)));
    EXPECT_NEAR(v, c.outVelocity, 2e-4f * std::max(1.0f, std::fabs(c.outVelocity)));
  }
}

TEST(SmoothDamp, OvershootLandsOnTheTargetWithZeroVelocity) {
  // This speed would carry the value to about 8.2 in one step, well past the target at 1. The
  // result is pinned to the target and the velocity cleared, so the next step does not shoot off
  // again.
  float v = 100.0f;
  EXPECT_EQ(scalar::smoothDamp(0.0f, 1.0f, v, 1.0f, 0.1f), 1.0f);
  EXPECT_EQ(v, 0.0f);
  Vec3 vv(100.0f, 0, 0);
  EXPECT_EQ(scalar::smoothDamp(Vec3(0), Vec3(1, 0, 0), vv, 1.0f, 0.1f), Vec3(1, 0, 0));
  EXPECT_EQ(vv, Vec3(0));
}

TEST(SmoothDamp, VectorFormRescalesTheChangeToTheMaximumSpeed) {
  Vec3 v(0);
  // The change has length 100 and is shortened to 5 as a whole. Limiting each component separately
  // would give 5 and 5 and bend the direction.
  const Vec3 out = scalar::smoothDamp(Vec3(0), Vec3(0, 60, 80), v, 1.0f, 0.1f, 5.0f);
  // Same as the float case with a change of 5 along the direction (0, 0.6, 0.8).
  EXPECT_TRUE(near(out, Vec3(0, 0.6f, 0.8f) * 0.086317031f, 1e-5f));
  EXPECT_TRUE(near(v, Vec3(0, 0.6f, 0.8f) * 1.6378943f, 1e-4f));
  // The vector form agrees with the float form along one axis.
  Vec3 vx(2, 0, 0);
  // Each form updates its own velocity, so both start from 2 and are compared again after the
  // call.
  float fx = 2.0f;
  EXPECT_NEAR(scalar::smoothDamp(Vec3(5, 0, 0), Vec3(5.5f, 0, 0), vx, 0.3f, 1.0f / 60.0f).x,
              scalar::smoothDamp(5.0f, 5.5f, fx, 0.3f, 1.0f / 60.0f), 1e-6f);
  EXPECT_NEAR(vx.x, fx, 1e-5f);
}

TEST(SmoothDamp, FloatFormGivesNaNVelocityAtTheTargetWithZeroTimeStepButTheVectorFormDoesNot) {
  float v = 0.0f;
  EXPECT_EQ(scalar::smoothDamp(3.0f, 3.0f, v, 0.5f, 0.0f), 3.0f);
  // Both forms leave the position on the target. Only the velocity differs, and a caller that
  // keeps it between calls passes the NaN on to the next one.
  EXPECT_TRUE(std::isnan(v));
  Vec3 vv(0);
  EXPECT_EQ(scalar::smoothDamp(Vec3(3), Vec3(3), vv, 0.5f, 0.0f), Vec3(3));
  EXPECT_FALSE(std::isnan(vv.x));
}

TEST(SmoothDamp, AngleFormTakesTheShortWayRound) {
  float v = 0.0f;
  // The target 10 is treated as 370, the nearest equivalent angle, and the result is not wrapped
  // back below 360.
  const float out = scalar::smoothDampAngle(350.0f, 10.0f, v, 0.2f, 0.1f);
  EXPECT_GT(out, 350.0f);  // heading up through 360, not down through 180
  EXPECT_GT(v, 0.0f);
}

// ---- Random ----

TEST(Random, SeededSequencesRepeat) {
  random::seed(1234);
  std::vector<float> first;
  for (int i = 0; i < 8; ++i) first.push_back(random::value());
  // The integer draw comes from the same stream as the floats, so it repeats only after the same
  // eight draws.
  const int firstInt = random::range(0, 1000);
  random::seed(1234);
  std::vector<float> second;
  for (int i = 0; i < 8; ++i) second.push_back(random::value());
  EXPECT_EQ(first, second);
  EXPECT_EQ(random::range(0, 1000), firstInt);
  random::seed(1235);
  EXPECT_NE(random::value(), first[0]);
}

TEST(Random, IntegerDrawExcludesTheUpperBound) {
  random::seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(random::range(-1, 2));
  // Set equality checks both directions: nothing outside the range turns up and no value inside it
  // is missing. With a fixed seed the outcome is the same on each run.
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
  std::set<int> inclusive;
  for (int i = 0; i < 2000; ++i) inclusive.insert(random::rangeInclusive(1, 3));
  EXPECT_EQ(inclusive, (std::set<int>{1, 2, 3}));
  // An empty range returns its bound, although the upper end is otherwise excluded.
  EXPECT_EQ(random::range(5, 5), 5);
}

TEST(Random, FloatDrawIncludesBothEnds) {
  // Find seeds whose first draw is the lowest and the highest unit value, then check the mapped ends.
  std::uint32_t lowSeed = 0, highSeed = 0;
  bool low = false, high = false;
  // Each end is one pattern out of 2^23, so 2^25 seeds would hit it about four times if first
  // draws were spread evenly. The loop stops once both are found.
  for (std::uint32_t s = 0; s < (1u << 25) && !(low && high); ++s) {
    // This repeats how a unit value is drawn: the low 23 bits of one output, with 0 giving 0.0 and
    // 0x7FFFFF giving 1.0. If value() or the seeding changes, this line must change with it, or
    // the seeds found no longer hit the ends.
    const std::uint32_t bits = Xorshift128(s).next() & 0x7FFFFFu;
    // The comma operator puts both assignments under the if, so the first matching seed is kept.
    if (!low && bits == 0) lowSeed = s, low = true;
    if (!high && bits == 0x7FFFFFu) highSeed = s, high = true;
  }
  // Without both seeds the checks below would run on the default seed 0 and mean nothing.
  ASSERT_TRUE(low && high);
  random::seed(lowSeed);
  EXPECT_EQ(random::value(), 0.0f);
  random::seed(highSeed);
  EXPECT_EQ(random::value(), 1.0f);
  random::seed(lowSeed);
  const float atLow = random::range(2.0f, 5.0f);
  random::seed(highSeed);
  const float atHigh = random::range(2.0f, 5.0f);
  // Taking the minimum and maximum leaves open which end the lowest draw maps to; only reaching
  // both ends exactly is required.
  EXPECT_EQ(std::min(atLow, atHigh), 2.0f);
  EXPECT_EQ(std::max(atLow, atHigh), 5.0f);
  // Bounds given the wrong way round are swapped.
  random::seed(99);
  for (int i = 0; i < 1000; ++i) {
    const float f = random::range(5.0f, 2.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 5.0f);
  }
  EXPECT_EQ(random::range(3.0f, 3.0f), 3.0f);
}

TEST(Random, PointsInsideAndOnTheUnitSphere) {
  random::seed(5);
  float longest = 0.0f;
  for (int i = 0; i < 5000; ++i) {
    longest = std::max(longest, glm::length(random::insideUnitSphere()));
    ASSERT_NEAR(glm::length(random::onUnitSphere()), 1.0f, 1e-5f);
    ASSERT_LE(glm::length(random::insideSphere(3.0f)), 3.0f + 1e-5f);
    // The small margins allow for rounding when a point is scaled onto or close to the boundary.
    ASSERT_LE(glm::length(random::insideUnitCircle()), 1.0f + 1e-6f);
  }
  EXPECT_LE(longest, 1.0f + 1e-6f);
  // If points fill the volume evenly, about 14 percent lie beyond 0.95, since 0.95 cubed is 0.857.
  // With 5000 draws, none out there would mean the points crowd towards the centre.
  EXPECT_GT(longest, 0.95f);  // and it does reach out towards the surface
}

}  // namespace
