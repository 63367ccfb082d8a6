// Path queries on the Catmull-Rom path: the closest point and its distance along the path, and the position,
// direction and rotation at a distance, on a looping square road and on an open line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/catmull_rom_path.hpp"
#include "engine/tween/spline_path.hpp"

using namespace engine;

namespace {

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float tolerance) {
  if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// A closed loop through the corners of a 20 m square, anticlockwise seen from above: (10, 0, -10) first.
CatmullRomPath squareLoop() {
  return CatmullRomPath({{10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {-10, 0, -10}}, true, 20);
}

TEST(PathQueries, ClosestPointOnALoopGivesItsDistanceAndPositionAtThatDistanceIsTheSamePoint) {
  const CatmullRomPath loop = squareLoop();
  const float length = loop.length();
  ASSERT_GT(length, 70.0f);
  // Symmetry: the four sections are equally long, so way point i lies at i / 4 of the length.
  struct Case {
    Vec3 query;
    float distanceShare;  // expected distance / length
  };
  const Case cases[] = {
      {{10, 0, -10}, 0.0f},
      {{12, 3, 12}, 0.25f},
      {{-10, 0, 10}, 0.5f},
      {{-11, -2, -11}, 0.75f},
  };
  for (const Case& c : cases) {
    const PathPoint found = loop.closestPoint(c.query);
    const float expected = c.distanceShare * length;
    // On a loop the start and the end are the same place.
    const float gap = std::min(std::fabs(found.distance - expected), length - std::fabs(found.distance - expected));
    EXPECT_LT(gap, 0.05f) << c.query.x << ", " << c.query.z << ": " << found.distance;
    EXPECT_TRUE(near(found.position, loop.positionAtDistance(found.distance), 1e-4f));
    EXPECT_GE(found.distance, 0.0f);
    EXPECT_LT(found.distance, length);
  }
  // A point beside the middle of the first section finds the curve there, not a way point.
  const PathPoint side = loop.closestPoint(Vec3(15, 0, 0));
  EXPECT_NEAR(side.distance, length / 8.0f, 0.2f);
  EXPECT_GT(side.position.x, 10.0f) << "the curve bulges out between corners";
  EXPECT_NEAR(side.position.z, 0.0f, 0.2f);
}

TEST(PathQueries, DistancesWrapAroundALoopAndClampOnAnOpenPath) {
  const CatmullRomPath loop = squareLoop();
  const float length = loop.length();
  EXPECT_TRUE(near(loop.positionAtDistance(length), loop.positionAtDistance(0.0f), 1e-3f));
  EXPECT_TRUE(near(loop.positionAtDistance(-1.0f), loop.positionAtDistance(length - 1.0f), 1e-3f));
  EXPECT_TRUE(
      near(loop.positionAtDistance(2.5f * length + 3.0f), loop.positionAtDistance(0.5f * length + 3.0f), 1e-2f));
  EXPECT_EQ(loop.wrapDistance(std::numeric_limits<float>::quiet_NaN()), 0.0f);

  // Just before and just after the closing point: both sides of the seam are found, with distances near the
  // end and near the start.
  const Vec3 start = loop.positionAtDistance(0.0f);
  const Vec3 beforeSeam = loop.positionAtDistance(length - 0.5f);
  const Vec3 afterSeam = loop.positionAtDistance(0.5f);
  EXPECT_NEAR(loop.closestPoint(beforeSeam).distance, length - 0.5f, 0.05f);
  EXPECT_NEAR(loop.closestPoint(afterSeam).distance, 0.5f, 0.05f);
  EXPECT_TRUE(near(loop.closestPoint(start).position, start, 1e-3f));

  const CatmullRomPath line({{0, 0, 0}, {0, 0, 10}}, false);
  EXPECT_NEAR(line.length(), 10.0f, 0.05f);
  EXPECT_EQ(line.positionAtDistance(50.0f), Vec3(0, 0, 10));
  EXPECT_EQ(line.positionAtDistance(-5.0f), Vec3(0, 0, 0));
  EXPECT_NEAR(line.closestPoint(Vec3(3, 0, -4)).distance, 0.0f, 1e-4f);
  EXPECT_NEAR(line.closestPoint(Vec3(3, 0, 40)).distance, line.length(), 1e-4f);
}

TEST(PathQueries, RotationAtADistanceLooksAlongTheRoad) {
  const CatmullRomPath loop = squareLoop();
  const float length = loop.length();
  // Through the first corner the road runs +Z (towards the second way point), through the second one -X.
  const Vec3 firstSection = loop.directionAtDistance(length / 8.0f);
  EXPECT_TRUE(near(firstSection, Vec3(0, 0, 1), 0.05f));
  const Quat along = loop.rotationAtDistance(3.0f * length / 8.0f);
  EXPECT_TRUE(near(along * Vec3(0, 0, 1), Vec3(-1, 0, 0), 0.05f));
  EXPECT_TRUE(near(along * Vec3(0, 1, 0), Vec3(0, 1, 0), 0.05f)) << "no roll on a flat road";

  // An open path leaves its first way point with zero speed: the direction there is still the road's.
  const CatmullRomPath line({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false);
  EXPECT_TRUE(near(line.directionAtDistance(0.0f), Vec3(1, 0, 0), 1e-3f));
  // A single point has no direction: +Z.
  const CatmullRomPath point({{1, 2, 3}}, false);
  EXPECT_EQ(point.directionAtDistance(5.0f), Vec3(0, 0, 1));
  EXPECT_EQ(point.closestPoint(Vec3(9, 9, 9)).position, Vec3(1, 2, 3));
  EXPECT_EQ(loop.closestPoint(Vec3(std::numeric_limits<float>::infinity())).distance, 0.0f);
}

TEST(SplinePathComponent, FollowsItsObjectAndReportsAnEmptyPathOnce) {
  log::setConsoleEnabled(false);
  World world;
  world.createEmptyScene("Paths");
  SceneObject& road = world.createObject("Road");
  SplinePath& spline = road.addComponent<SplinePath>();
  spline.points = {{10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {-10, 0, -10}};
  const float length = spline.path().length();
  road.transform().setPosition(Vec3(100, 0, 0));
  EXPECT_NEAR(spline.path().closestPoint(Vec3(110, 0, -10)).distance, 0.0f, 0.05f);
  EXPECT_NEAR(spline.path().length(), length, 1e-3f);
  EXPECT_TRUE(spline.path().closed());

  log::LogCapture log;
  SplinePath& empty = world.createObject("Nowhere").addComponent<SplinePath>();
  empty.transform().setPosition(Vec3(1, 2, 3));
  EXPECT_EQ(empty.path().positionAtDistance(4.0f), Vec3(1, 2, 3));
  empty.transform().setPosition(Vec3(4, 5, 6));
  EXPECT_EQ(empty.path().positionAtDistance(0.0f), Vec3(4, 5, 6));
  EXPECT_EQ(log.countContaining("has no points"), 1);
}

}  // namespace
