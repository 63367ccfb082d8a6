#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/tween/catmull_rom_path.hpp"

namespace {

using engine::CatmullRomPath;
using engine::Vec3;

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
  if (engine::vector::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The point halfway along a uniform Catmull-Rom section from b to c with neighbours a and d, worked out from the
// basis at u = 1/2: (-a + 9b + 9c - d) / 16.
Vec3 sectionMidpoint(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  return (-a + 9.0f * b + 9.0f * c - d) / 16.0f;
}

// Sections of very different lengths (1, 6, about 3.6, 1), turning in all three axes.
const std::vector<Vec3> kUneven{{0, 0, 0}, {1, 0, 0}, {1, 0, 6}, {4, 2, 6}, {4, 2, 7}};

TEST(CatmullRomPath, PassesThroughEveryWayPointAtEvenlySpreadFractions) {
  for (bool closed : {false, true}) {
    const CatmullRomPath path(kUneven, closed);
    const std::vector<Vec3>& points = path.wayPoints();
    const float sections = static_cast<float>(points.size() - 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_TRUE(near(path.evaluate(static_cast<float>(i) / sections), points[i]))
          << (closed ? "closed" : "open") << ", way point " << i;
    }
    EXPECT_EQ(path.evaluate(0.0f), points.front());
  }
}

TEST(CatmullRomPath, OpenPathStartsTowardsTheSecondPointAndEndsPushedOnByTheLastSection) {
  const CatmullRomPath path(kUneven);
  const auto& w = kUneven;
  // The second point itself, not its reflection through the first.
  EXPECT_EQ(path.startControl(), w[1]);
  EXPECT_EQ(path.endControl(), w[4] + (w[4] - w[3]));
  EXPECT_EQ(path.wayPoints(), kUneven);

  // Four sections: the first runs over p in [0, 0.25], the last over [0.75, 1].
  EXPECT_TRUE(near(path.evaluate(0.125f), sectionMidpoint(w[1], w[0], w[1], w[2])));
  EXPECT_TRUE(near(path.evaluate(0.375f), sectionMidpoint(w[0], w[1], w[2], w[3])));
  EXPECT_TRUE(near(path.evaluate(0.875f), sectionMidpoint(w[2], w[3], w[4], Vec3(4, 2, 8))));

  // With the second point as the first neighbour the path leaves the start with zero speed.
  const float h = 1e-3f;
  EXPECT_LT(engine::vector::distance(path.evaluate(h), w[0]), 1e-4f);
}

TEST(CatmullRomPath, ClosedPathComesBackToItsFirstPointSmoothly) {
  const CatmullRomPath path(kUneven, true);
  const auto& w = path.wayPoints();
  ASSERT_EQ(w.size(), kUneven.size() + 1);
  EXPECT_EQ(w.back(), kUneven.front());
  // The neighbours across the join: the last authored point before the start, the second point after the end.
  EXPECT_EQ(path.startControl(), kUneven[4]);
  EXPECT_EQ(path.endControl(), kUneven[1]);

  // Five sections of 0.2 each.
  EXPECT_TRUE(near(path.evaluate(0.1f), sectionMidpoint(kUneven[4], w[0], w[1], w[2])));
  EXPECT_TRUE(near(path.evaluate(0.9f), sectionMidpoint(w[3], w[4], w[5], kUneven[1])));

  // Same velocity leaving the start as arriving at the end: five sections times (w[1] - w[n-2]) / 2. Second-order
  // one-sided differences, so the curvature near the join does not blur the comparison.
  const float h = 2e-3f;
  const Vec3 leaving = (-3.0f * path.evaluate(0.0f) + 4.0f * path.evaluate(h) - path.evaluate(2.0f * h)) / (2.0f * h);
  const Vec3 arriving =
      (3.0f * path.evaluate(1.0f) - 4.0f * path.evaluate(1.0f - h) + path.evaluate(1.0f - 2.0f * h)) / (2.0f * h);
  const Vec3 joinVelocity = 5.0f * (kUneven[1] - kUneven[4]) / 2.0f;
  EXPECT_TRUE(near(leaving, joinVelocity, 0.05f));
  EXPECT_TRUE(near(arriving, joinVelocity, 0.05f));
}

TEST(CatmullRomPath, LengthTableSamplesResolutionStepsPerWayPoint) {
  const CatmullRomPath path(kUneven, false, 7);
  const auto table = path.table();
  const std::size_t count = kUneven.size() * 7;
  ASSERT_EQ(table.size(), count);
  float previousLength = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_FLOAT_EQ(table[i].fraction, static_cast<float>(i + 1) / static_cast<float>(count)) << "row " << i;
    EXPECT_GE(table[i].length, previousLength) << "row " << i;
    previousLength = table[i].length;
  }
  EXPECT_EQ(table.back().fraction, 1.0f);
  EXPECT_EQ(path.length(), table.back().length);
  // Chords fall a little short of the arc: the straight sections alone add up to about 11.6.
  EXPECT_GT(path.length(), 11.6f);
  EXPECT_LT(path.length(), 14.0f);
}

TEST(CatmullRomPath, StraightEvenlySpacedPathMeasuresItsDistance) {
  const CatmullRomPath path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_NEAR(path.length(), 3.0f, 1e-5f);
}

TEST(CatmullRomPath, ResolutionBelowOneBecomesOne) {
  struct ResolutionCase {
    int given;
    int used;
  };
  const ResolutionCase cases[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}};
  for (const ResolutionCase& c : cases) {
    const CatmullRomPath path(kUneven, false, c.given);
    EXPECT_EQ(path.resolution(), c.used) << "resolution " << c.given;
    EXPECT_EQ(path.table().size(), kUneven.size() * static_cast<std::size_t>(c.used)) << "resolution " << c.given;
  }
  EXPECT_EQ(CatmullRomPath(kUneven).resolution(), 10);
}

TEST(CatmullRomPath, EasedFractionsOutsideTheOpenUnitRangeSkipTheLookUp) {
  const CatmullRomPath path(kUneven);
  EXPECT_EQ(path.fractionAtEasedFraction(-0.5f), 0.0f);
  EXPECT_EQ(path.fractionAtEasedFraction(0.0f), 0.0f);
  EXPECT_EQ(path.fractionAtEasedFraction(1.0f), 1.0f);
  EXPECT_EQ(path.fractionAtEasedFraction(1.2f), 1.0f);
  // An ease that undershoots holds the start; one that overshoots holds the end. Both exactly.
  EXPECT_EQ(path.positionAtEasedFraction(-0.3f), kUneven.front());
  EXPECT_EQ(path.positionAtEasedFraction(1.0f), kUneven.back());
  EXPECT_EQ(path.positionAtEasedFraction(1.05f), kUneven.back());
  EXPECT_EQ(CatmullRomPath(kUneven, true).positionAtEasedFraction(1.0f), kUneven.front());
}

TEST(CatmullRomPath, LookUpInterpolatesLinearlyBetweenTableRows) {
  const CatmullRomPath path(kUneven, false, 3);
  const auto table = path.table();
  const float total = path.length();
  // Exactly on a row's length: that row's fraction.
  EXPECT_NEAR(path.fractionAtEasedFraction(table[6].length / total), table[6].fraction, 1e-5f);
  // Halfway between two rows' lengths: halfway between their fractions.
  const float between = (table[6].length + table[7].length) / 2.0f;
  EXPECT_NEAR(path.fractionAtEasedFraction(between / total), (table[6].fraction + table[7].fraction) / 2.0f, 1e-5f);
  // Before the first row the look-up starts from (0, 0).
  EXPECT_NEAR(path.fractionAtEasedFraction(table[0].length / 4.0f / total), table[0].fraction / 4.0f, 1e-6f);
}

TEST(CatmullRomPath, EqualStepsOfEasedFractionCoverNearlyEqualLengths) {
  const CatmullRomPath path(kUneven);
  constexpr int kSteps = 50;
  std::vector<float> easedSteps;
  std::vector<float> fractionSteps;
  for (int i = 0; i < kSteps; ++i) {
    const float from = static_cast<float>(i) / kSteps;
    const float to = static_cast<float>(i + 1) / kSteps;
    easedSteps.push_back(
        engine::vector::distance(path.positionAtEasedFraction(from), path.positionAtEasedFraction(to)));
    fractionSteps.push_back(engine::vector::distance(path.evaluate(from), path.evaluate(to)));
  }
  // Steps are measured as chords, which cut the corners a little, and the table interpolates linearly between
  // samples 1/50 of the path apart: a few per cent either way.
  const float meanStep = path.length() / kSteps;
  for (int i = 0; i < kSteps; ++i) EXPECT_NEAR(easedSteps[i], meanStep, 0.08f * meanStep) << "step " << i;
  // Without the look-up the speed follows the sections: the short ones crawl, the long one rushes.
  const auto [fractionShortest, fractionLongest] = std::minmax_element(fractionSteps.begin(), fractionSteps.end());
  EXPECT_GT(*fractionLongest / *fractionShortest, 3.0f);
}

TEST(CatmullRomPath, SinglePointPathStaysOnItsPoint) {
  const Vec3 point{2, 3, 4};
  const CatmullRomPath path({point});
  EXPECT_EQ(path.evaluate(0.5f), point);
  EXPECT_EQ(path.length(), 0.0f);
  EXPECT_EQ(path.positionAtEasedFraction(0.5f), point);
  EXPECT_EQ(path.positionAtEasedFraction(1.0f), point);
}

}  // namespace
