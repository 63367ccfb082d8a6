#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/path_start.hpp"

namespace {

using engine::Vec3;

const std::vector<Vec3> kWayPoints{{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 5.0f}};

struct StartCase {
  const char* name;
  Vec3 start;
  bool prepended;
};

TEST(PathStart, IsPrependedUnlessItIsApproximatelyTheFirstWayPoint) {
  // Approximately equal means a squared distance below 1e-10: 1e-6 away (1e-12) counts as the same point,
  // 1e-4 away (1e-8) does not.
  const StartCase cases[] = {
      {"elsewhere", {0.0f, 0.0f, 0.0f}, true},
      {"on the first way point", {1.0f, 0.0f, 0.0f}, false},
      {"within 1e-6 of it", {1.0f + 1e-6f, 0.0f, 0.0f}, false},
      {"1e-4 from it", {1.0f, 1e-4f, 0.0f}, true},
      {"on the last way point", {1.0f, 0.0f, 5.0f}, true},
  };
  for (const StartCase& c : cases) {
    const std::vector<Vec3> path = engine::prependStartIfNeeded(c.start, kWayPoints);
    if (c.prepended) {
      ASSERT_EQ(path.size(), 3u) << c.name;
      EXPECT_EQ(path[0], c.start) << c.name;
      EXPECT_EQ(path[1], kWayPoints[0]) << c.name;
    } else {
      EXPECT_EQ(path, kWayPoints) << c.name;  // The way point is kept, not replaced by the start.
    }
  }
}

TEST(PathStart, MakesAnEmptyListStartAtTheStart) {
  EXPECT_EQ(engine::prependStartIfNeeded({2.0f, 3.0f, 4.0f}, {}), std::vector<Vec3>{Vec3(2.0f, 3.0f, 4.0f)});
}

}  // namespace
