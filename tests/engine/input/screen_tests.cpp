/*
 * Checks the screen facts Input derives from the size it is given: the orientation and the safe
 * area. Until an explicit safe area is set, it is the whole screen and is recomputed on each
 * resize. An explicit one overrides this until it is cleared.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"

namespace engine {
namespace {

TEST(InputScreen, OrientationIsPortraitWhenHeightIsAtLeastWidth) {
  struct Case {
    Vec2 size;
    ScreenOrientation expected;
  };
  const Case cases[] = {
      {{540, 960}, ScreenOrientation::Portrait},
      {{960, 540}, ScreenOrientation::Landscape},
      {{800, 800}, ScreenOrientation::Portrait},
      {{801, 800}, ScreenOrientation::Landscape},
  };
  // One Input serves all the cases, so each new size must replace the orientation left by the
  // previous one.
  Input input;
  for (const Case& c : cases) {
    input.setScreenSize(c.size);
    EXPECT_EQ(input.orientation(), c.expected) << c.size.x << "x" << c.size.y;
  }
}

TEST(InputScreen, SafeAreaDefaultsToTheWholeScreenAndFollowsResizes) {
  Input input;
  input.setScreenSize({540, 960});
  EXPECT_EQ(input.safeArea(), (ScreenRect{0, 0, 540, 960}));
  input.setScreenSize({1080, 1920});
  EXPECT_EQ(input.safeArea(), (ScreenRect{0, 0, 1080, 1920}));
}

TEST(InputScreen, SetSafeAreaEmulatesANotchUntilCleared) {
  Input input;
  input.setScreenSize({1080, 2340});
  const ScreenRect notched{0, 102, 1080, 2148};  // home bar below, notch above
  input.setSafeArea(notched);
  EXPECT_EQ(input.safeArea(), notched);
  input.setScreenSize({2340, 1080});
  EXPECT_EQ(input.safeArea(), notched) << "an explicit area survives a resize";
  // The point lies beyond the area's upper edge, though inside the 2340-high screen the area was
  // set for.
  EXPECT_FALSE(input.safeArea().contains({500, 2300}));
  EXPECT_TRUE(input.safeArea().contains({500, 1000}));
  input.clearSafeArea();
  EXPECT_EQ(input.safeArea(), (ScreenRect{0, 0, 2340, 1080}));
}

}  // namespace
}  // namespace engine
