#include <gtest/gtest.h>

#include "engine/tween/ease.hpp"

namespace {

struct EaseCase {
  float x;
  float expected;
};

TEST(DefaultEase, IsTheQuadraticEaseOutIncludingPastTheEnds) {
  // Not the in-out quadratic, which would give 0.125 at 0.25; past 1 the curve turns back down.
  const EaseCase cases[] = {{0.0f, 0.0f},     {0.25f, 0.4375f}, {0.5f, 0.75f},  {1.0f, 1.0f},
                            {1.05f, 0.9975f}, {1.5f, 0.75f},    {-0.5f, -1.25f}};
  for (const EaseCase& c : cases) EXPECT_FLOAT_EQ(engine::tween::easeOutQuad(c.x), c.expected) << "x = " << c.x;
}

}  // namespace
