/*
 * Drives an Input object frame by frame and checks the keys, named buttons and smoothed axes built
 * on it. The calls follow a fixed order: beginFrame opens a frame with its time step, key events
 * arrive, then the state is read. Down and up flags last for that one frame, while held state
 * carries over. A smoothed axis moves towards its raw value by 3 units per second, which is 0.1875
 * per frame here.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

// A power of two keeps the ramps exact in float.
constexpr float kDt = 0.0625f;  // 3 units/s * 0.0625 s = 0.1875 per frame

TEST(InputKeys, KeyDownAndUpInOneFrameReportBoth) {
  Input input;
  input.beginFrame(kDt);
  input.onKeyDown(Key::Space);
  input.onKeyUp(Key::Space);
  // Held reflects the state after the last event, while down and up remember that each event
  // happened during the frame.
  EXPECT_TRUE(input.keyDown(Key::Space));
  EXPECT_TRUE(input.keyUp(Key::Space));
  EXPECT_FALSE(input.keyHeld(Key::Space));
  EXPECT_TRUE(input.buttonDown("Jump"));
  EXPECT_TRUE(input.buttonUp("Jump"));

  input.beginFrame(kDt);
  EXPECT_FALSE(input.keyDown(Key::Space));
  EXPECT_FALSE(input.keyUp(Key::Space));
}

TEST(InputKeys, AutoRepeatDoesNotPressAgain) {
  Input input;
  input.beginFrame(kDt);
  input.onKeyDown(Key::Enter);
  input.beginFrame(kDt);
  // A second key-down without a key-up between them is what the system sends while a key stays
  // pressed.
  input.onKeyDown(Key::Enter);
  EXPECT_FALSE(input.keyDown(Key::Enter));
  EXPECT_TRUE(input.keyHeld(Key::Enter));
}

TEST(InputKeys, JumpButtonFollowsSpace) {
  Input input;
  input.beginFrame(kDt);
  input.onKeyDown(Key::Space);
  EXPECT_TRUE(input.buttonDown("Jump"));
  EXPECT_TRUE(input.buttonHeld("Jump"));
  input.beginFrame(kDt);
  EXPECT_FALSE(input.buttonDown("Jump"));
  EXPECT_TRUE(input.buttonHeld("Jump"));
  // The release takes effect at once, without a new beginFrame, so held turns false in the same
  // frame where it was just true.
  input.onKeyUp(Key::Space);
  EXPECT_TRUE(input.buttonUp("Jump"));
  EXPECT_FALSE(input.buttonHeld("Jump"));
}

// Runs `frames` frames and returns the axis value after each.
std::vector<float> run(Input& input, const char* axisName, int frames) {
  std::vector<float> values;
  for (int i = 0; i < frames; ++i) {
    // The frame is opened before the read, so the first value returned belongs to the frame after
    // the caller's events.
    input.beginFrame(kDt);
    values.push_back(input.axis(axisName));
  }
  return values;
}

TEST(InputAxis, RampsUpAtSensitivityAndClampsAtOne) {
  Input input;
  input.beginFrame(kDt);
  input.onKeyDown(Key::Right);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.1875f) << "the press counts in its own frame";
  EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), 1.0f);
  const std::vector<float> values = run(input, "Horizontal", 6);
  // The fifth step would give 1.125, so it is clamped to 1 and stays there.
  EXPECT_EQ(values, (std::vector<float>{0.375f, 0.5625f, 0.75f, 0.9375f, 1.0f, 1.0f}));
}

TEST(InputAxis, FallsBackToZeroAtGravityOnRelease) {
  Input input;
  input.beginFrame(kDt);
  input.onKeyDown(Key::W);
  // Ten more frames are more than the six needed to saturate the axis, so the release starts from
  // exactly 1.
  run(input, "Vertical", 10);
  input.beginFrame(kDt);
  input.onKeyUp(Key::W);
  // The release already counts in its own frame: 1 - 0.1875 = 0.8125.
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.8125f);
  EXPECT_FLOAT_EQ(input.axisRaw("Vertical"), 0.0f);
  // The last step would go from 0.0625 to -0.125, but the fall stops at zero and does not cross
  // it.
  EXPECT_EQ(run(input, "Vertical", 5), (std::vector<float>{0.625f, 0.4375f, 0.25f, 0.0625f, 0.0f}));
}

TEST(InputAxis, SnapsToZeroWhenDirectionReverses) {
  Input input;
  input.beginFrame(kDt);
  input.onKeyDown(Key::D);
  run(input, "Horizontal", 3);  // 0.75
  input.beginFrame(kDt);
  input.onKeyUp(Key::D);
  input.onKeyDown(Key::A);
  // Without the snap, one step down from 0.75 would read 0.5625.
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -0.1875f) << "from 0.75 straight through zero";
  EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), -1.0f);
}

TEST(InputAxis, OppositeKeysTogetherCancel) {
  Input input;
  input.beginFrame(kDt);
  input.onKeyDown(Key::Up);
  // The two keys come from different pairs, arrows and letters, yet feed the same axis, so +1 and
  // -1 add up to 0.
  input.onKeyDown(Key::S);
  EXPECT_FLOAT_EQ(input.axisRaw("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.0f);
}

TEST(InputAxis, AdvancesOncePerFrameWhetherOrNotRead) {
  Input read;
  Input unread;
  for (Input* input : {&read, &unread}) {
    input->beginFrame(kDt);
    input->onKeyDown(Key::Left);
  }
  for (int frame = 0; frame < 3; ++frame) {
    read.axis("Horizontal");
    read.axis("Horizontal");  // a second read in the same frame does not step again
    read.beginFrame(kDt);
    unread.beginFrame(kDt);
  }
  // The press frame and the three opened in the loop make four steps of -0.1875.
  EXPECT_FLOAT_EQ(read.axis("Horizontal"), -0.75f);
  EXPECT_FLOAT_EQ(unread.axis("Horizontal"), -0.75f);
}

TEST(InputNames, UnknownAxisOrButtonIsLoggedOncePerNameAndReadsAsZero) {
  log::LogCapture capture;
  Input input;
  input.beginFrame(kDt);
  input.onKeyDown(Key::Space);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(input.axis("Horizonal"), 0.0f);
    EXPECT_EQ(input.axisRaw("Horizonal"), 0.0f);
    EXPECT_FALSE(input.buttonHeld("Fire"));
    EXPECT_FALSE(input.buttonDown("Fire"));
  }
  // Twelve failed lookups give two errors, because axis and axisRaw share one record per name, as
  // do the button queries.
  EXPECT_EQ(capture.countAt(log::Level::Error), 2);
  EXPECT_EQ(capture.countContaining("\"Horizonal\""), 1);
  EXPECT_EQ(capture.countContaining("\"Fire\""), 1);
  EXPECT_TRUE(input.buttonHeld("Jump"));
  EXPECT_EQ(capture.countAt(log::Level::Error), 2);
}

}  // namespace
}  // namespace engine
