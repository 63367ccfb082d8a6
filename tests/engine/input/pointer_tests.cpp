/*
 * Feeds pointer events with ids into Input and checks the two views it offers: the flags and
 * position of one primary pointer, and a list of touches with phases. A press made while there is
 * no primary pointer becomes the primary and keeps that role until it lifts. Events change both
 * views at once, and the next beginFrame clears the down and up flags, drops ended touches and
 * resets phases and deltas.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Snapshot of the primary pointer's state in one frame. The fields are independent: a tap inside
// one frame sets down and up but not held.
struct PointerFlags {
  bool down;
  bool held;
  bool up;
};

PointerFlags flags(const Input& input) { return {input.pointerDown(), input.pointerHeld(), input.pointerUp()}; }

void expectFlags(const Input& input, PointerFlags expected, const char* when) {
  // The checks are non-fatal, so one failing call reports each flag that differs, labelled with
  // the moment in the sequence.
  const PointerFlags actual = flags(input);
  EXPECT_EQ(actual.down, expected.down) << when;
  EXPECT_EQ(actual.held, expected.held) << when;
  EXPECT_EQ(actual.up, expected.up) << when;
}

TEST(InputPointer, FlagsFollowPressHoldReleaseFrameByFrame) {
  Input input;
  input.beginFrame(kDt);
  expectFlags(input, {false, false, false}, "before any press");

  input.beginFrame(kDt);
  input.onPointerDown(0, {10, 20});
  expectFlags(input, {true, true, false}, "press frame");

  input.beginFrame(kDt);
  expectFlags(input, {false, true, false}, "held frame");

  input.beginFrame(kDt);
  input.onPointerUp(0, {12, 22});
  expectFlags(input, {false, false, true}, "release frame");
  EXPECT_EQ(input.pointerPosition(), Vec2(12, 22));

  input.beginFrame(kDt);
  expectFlags(input, {false, false, false}, "after release");
}

TEST(InputPointer, PressAndReleaseInOneFrameReportBoth) {
  Input input;
  input.beginFrame(kDt);
  input.onPointerDown(1, {5, 5});
  input.onPointerUp(1, {6, 5});
  expectFlags(input, {true, false, true}, "tap within one frame");
  // The ended touch stays listed for the rest of its frame so that a reader polling once per frame
  // still sees the tap. The count is asserted before the entry is read by index.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(0).position, Vec2(6, 5));

  input.beginFrame(kDt);
  expectFlags(input, {false, false, false}, "next frame");
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputPointer, ReleaseThenPressInOneFrameReportsBothAndStaysHeld) {
  Input input;
  input.beginFrame(kDt);
  input.onPointerDown(0, {1, 1});
  input.beginFrame(kDt);
  input.onPointerUp(0, {1, 1});
  input.onPointerDown(0, {40, 40});
  expectFlags(input, {true, true, true}, "up then down");
  EXPECT_EQ(input.pointerPosition(), Vec2(40, 40));
  // The same id fills two entries here, since the new press starts a fresh touch instead of
  // reviving the ended one.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
}

TEST(InputPointer, FirstOfTwoTouchesStaysPrimaryUntilItLifts) {
  Input input;
  input.beginFrame(kDt);
  // The primary is chosen by press order and not by id, so id 1 qualifies as well as id 0.
  input.onPointerDown(1, {100, 100});
  input.beginFrame(kDt);
  input.onPointerDown(2, {300, 300});
  EXPECT_FALSE(input.pointerDown()) << "a second finger is not a new primary press";
  input.onPointerMove(2, {310, 310});
  EXPECT_EQ(input.pointerPosition(), Vec2(100, 100)) << "the second finger does not move the primary pointer";
  input.onPointerMove(1, {120, 100});
  EXPECT_EQ(input.pointerPosition(), Vec2(120, 100));

  input.beginFrame(kDt);
  input.onPointerUp(2, {310, 310});
  expectFlags(input, {false, true, false}, "second finger lifts");

  input.beginFrame(kDt);
  // Finger 3 lands while finger 1 is still primary, so it gets no down flag now and is not
  // promoted when finger 1 lifts in the same frame.
  input.onPointerDown(3, {50, 50});
  input.onPointerUp(1, {120, 100});
  expectFlags(input, {false, false, true}, "primary lifts while a third finger is down");

  input.beginFrame(kDt);
  expectFlags(input, {false, false, false}, "a finger already down does not take over");
  // Finger 3 is still down at this point, but only a new press can fill the vacant primary role.
  input.onPointerDown(4, {70, 70});
  expectFlags(input, {true, true, false}, "the next press becomes primary");
  EXPECT_EQ(input.pointerPosition(), Vec2(70, 70));
}

TEST(InputPointer, TouchesListOldestFirstWithPerFramePhases) {
  Input input;
  input.beginFrame(kDt);
  input.onPointerDown(2, {10, 10});
  input.beginFrame(kDt);
  // Id 1 is pressed after id 2, which separates ordering by press time from ordering by id.
  input.onPointerDown(1, {20, 20});
  input.onPointerMove(2, {15, 12});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).id, 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  // The delta is the movement within this frame: (15, 12) - (10, 10).
  EXPECT_EQ(input.touch(0).deltaPosition, Vec2(5, 2));
  EXPECT_EQ(input.touch(1).id, 1);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);

  input.beginFrame(kDt);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.touch(0).deltaPosition, Vec2(0, 0));
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Stationary);
}

TEST(InputPointer, HoveringMouseMovesPositionWithoutPressing) {
  Input input;
  input.beginFrame(kDt);
  // A move without a press updates the position but creates no touch.
  input.onPointerMove(0, {33, 44});
  expectFlags(input, {false, false, false}, "hover");
  EXPECT_EQ(input.pointerPosition(), Vec2(33, 44));
  EXPECT_EQ(input.touchCount(), 0);
  input.onPointerUp(0, {1, 1});
  EXPECT_FALSE(input.pointerUp()) << "a release without a press is ignored";
}

TEST(InputPointer, ReleaseAllEndsHeldPointersAndKeys) {
  Input input;
  input.beginFrame(kDt);
  input.onPointerDown(0, {1, 2});
  input.onPointerDown(1, {3, 4});
  input.onKeyDown(Key::W);
  // A new frame is opened first, otherwise the down flags from the presses would still be set.
  input.beginFrame(kDt);
  input.releaseAll();
  expectFlags(input, {false, false, true}, "focus lost");
  EXPECT_TRUE(input.keyUp(Key::W));
  EXPECT_FALSE(input.keyHeld(Key::W));
  // Both pointers end, not just the primary, and they stay listed for this frame like ordinary
  // releases.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace engine
