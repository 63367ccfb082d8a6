// InputManager: the per-frame drag arithmetic and its 0.9 decay.
#include <gtest/gtest.h>

#include "game/core/InputManager.hpp"
#include "game/core/PointerSource.hpp"
#include "spine_fixture.hpp"

namespace {

// Feeds InputManager from a scripted pointer, one pointer state per frame, so each expected value
// can be worked out by hand from the positions given.
class PointerDrag : public spinetest::SpineTest {
 protected:
  PointerDrag() {
    PointerSource::install(&pointer);
    input = InputManager::Instance();
  }

  // Sets the pointer for the next frame, then runs it.
  void frame(void (ScriptedPointerSource::*action)(engine::Vec2), engine::Vec2 at) {
    (pointer.*action)(at);
    // The pointer must be set before the frame runs, since the manager works out its drag values
    // from it during that frame.
    runFrames(1);
  }
  // A frame with no press, hold or release, used to watch values decay after the pointer is let
  // go.
  void idleFrame() {
    pointer.idle();
    runFrames(1);
  }

  ScriptedPointerSource pointer;
  InputManager* input = nullptr;
};

// A press sets a new starting point, so landing at (300, 200) must not count as a movement from
// the origin. The touch position is still reported at once, with z at 0.
TEST_F(PointerDrag, OnThePressFrameDragAndDeltaAreZero) {
  frame(&ScriptedPointerSource::press, {300, 200});
  EXPECT_EQ(input->Drag(), engine::Vec3(0.0f));
  EXPECT_EQ(input->DeltaDrag(), engine::Vec3(0.0f));
  EXPECT_TRUE(input->IsInputDown());
  EXPECT_EQ(input->TouchPosition(), engine::Vec3(300, 200, 0));
}

TEST_F(PointerDrag, HoldingStillKeepsNinetyPercentThenReleaseDecaysByNinetyPercentPerFrame) {
  frame(&ScriptedPointerSource::press, {0, 0});
  frame(&ScriptedPointerSource::hold, {100, 0});
  EXPECT_FLOAT_EQ(input->Drag().x, 90.0f);
  EXPECT_FLOAT_EQ(input->DeltaDrag().x, 100.0f);
  frame(&ScriptedPointerSource::hold, {100, 0});
  EXPECT_FLOAT_EQ(input->Drag().x, 90.0f);
  // The delta compares with the previous frame rather than with the press, so a still pointer
  // gives 0 while Drag stays at 90.
  EXPECT_FLOAT_EQ(input->DeltaDrag().x, 0.0f);

  frame(&ScriptedPointerSource::release, {100, 0});
  EXPECT_FALSE(input->IsInputDown());
  EXPECT_FLOAT_EQ(input->Drag().x, 81.0f);
  EXPECT_EQ(input->DeltaDrag(), engine::Vec3(0.0f));
  idleFrame();
  EXPECT_FLOAT_EQ(input->Drag().x, 72.9f);
  EXPECT_EQ(input->Drag().y, 0.0f);
  EXPECT_EQ(input->Drag().z, 0.0f);
}

// Sensitivity 2 doubles the movement of 100 to a delta of 200 and a drag of 200 x 0.9 = 180. The
// damped value gets the factor twice, once when it is stored and once when it is read.
TEST_F(PointerDrag, SensitivityScalesDragDeltaAndTheDampedSum) {
  input->m_Sensitivity = 2.0f;
  frame(&ScriptedPointerSource::press, {0, 0});
  frame(&ScriptedPointerSource::hold, {0, 100});
  EXPECT_FLOAT_EQ(input->Drag().y, 180.0f);
  EXPECT_FLOAT_EQ(input->DeltaDrag().y, 200.0f);
  // m_DampedDrag = 100 x 2 x 0.9 = 180, read back times 2.
  EXPECT_FLOAT_EQ(input->DampedDrag().y, 360.0f);
}

// Each frame adds its delta and then multiplies the sum by 0.9: (0 + 100) x 0.9 = 90, then (90 +
// 0) x 0.9 = 81. The release and the new press fade it twice more, to 65.61, whereas Drag is reset
// by the press.
TEST_F(PointerDrag, TheDampedSumFadesEveryFrameAndSurvivesANewPress) {
  frame(&ScriptedPointerSource::press, {0, 0});
  frame(&ScriptedPointerSource::hold, {100, 0});
  EXPECT_FLOAT_EQ(input->DampedDrag().x, 90.0f);
  frame(&ScriptedPointerSource::hold, {100, 0});
  EXPECT_FLOAT_EQ(input->DampedDrag().x, 81.0f);
  frame(&ScriptedPointerSource::release, {100, 0});
  frame(&ScriptedPointerSource::press, {500, 0});
  EXPECT_FLOAT_EQ(input->DampedDrag().x, 81.0f * 0.9f * 0.9f);
  EXPECT_EQ(input->Drag(), engine::Vec3(0.0f));
}

TEST_F(PointerDrag, RatioDragIsTheFrameMovementOverPointEightScreenWidths) {
  pointer.width = 1080.0f;
  input->m_Sensitivity = 3.0f;  // not applied to the ratio
  frame(&ScriptedPointerSource::press, {0, 0});
  frame(&ScriptedPointerSource::hold, {10, 0});
  // 10 / (1080 x 0.8) = 10 / 864 = 0.01157. Were the sensitivity of 3 applied, the result would be
  // about 0.0347.
  EXPECT_NEAR(input->RatioDrag().x, 0.01157f, 0.00001f);
}

}  // namespace
