/*
 * Plays scripted gestures through an Input one frame at a time and checks which pointer states the
 * game would see. A frame has to run in order: beginFrame opens it, step queues what the script
 * has for that frame, and applyQueued turns the queued events into the down, held and up states
 * that are then read.
 */
#include <gtest/gtest.h>

#include "engine/input/scripted_pointer.hpp"

namespace engine {
namespace {

struct FrameRecord {
  bool down;
  bool held;
  bool up;
  Vec2 position;
  bool operator==(const FrameRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FrameRecord& r) {
  return out << "{down " << r.down << ", held " << r.held << ", up " << r.up << ", (" << r.position.x << ", "
             << r.position.y << ")}";
}

TEST(ScriptedPointer, PressDragReleaseFeedsOneActionStepPerFrame) {
  Input input;
  ScriptedPointer finger(1);
  // One press frame, four drag frames, one hold and one release make the seven expected rows. The
  // drag splits (100, 40) into four moves of (25, 10).
  finger.press({0, 0}).dragTo({100, 40}, 4).hold(1).release();
  std::vector<FrameRecord> frames;
  while (!finger.done()) {
    input.beginFrame(1.0f / 60.0f);
    finger.step(input);
    input.applyQueued();
    frames.push_back({input.pointerDown(), input.pointerHeld(), input.pointerUp(), input.pointerPosition()});
  }
  // The press frame counts as both down and held, while the release frame is up without being held
  // and keeps the last position.
  const std::vector<FrameRecord> expected{
      {true, true, false, {0, 0}},     {false, true, false, {25, 10}},  {false, true, false, {50, 20}},
      {false, true, false, {75, 30}},  {false, true, false, {100, 40}}, {false, true, false, {100, 40}},
      {false, false, true, {100, 40}},
  };
  EXPECT_EQ(frames, expected);
}

TEST(ScriptedPointer, TapPressesAndReleasesOnConsecutiveFrames) {
  Input input;
  ScriptedPointer mouse;
  mouse.tap({8, 9});
  input.beginFrame(0.016f);
  mouse.step(input);
  input.applyQueued();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(mouse.pressed());
  input.beginFrame(0.016f);
  mouse.step(input);
  input.applyQueued();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_TRUE(mouse.done());
  input.beginFrame(0.016f);
  mouse.step(input);
  input.applyQueued();  // nothing left: no events
  EXPECT_FALSE(input.pointerDown() || input.pointerHeld() || input.pointerUp());
}

}  // namespace
}  // namespace engine
