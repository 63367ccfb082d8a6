// InputManager: the per-frame drag arithmetic and its 0.9 decay.
#include <gtest/gtest.h>

#include "engine/input/current_input.hpp"
#include "engine/input/scripted_pointer.hpp"
#include "engine/ui/input_phase.hpp"
#include "game/core/InputManager.hpp"
#include "spine_fixture.hpp"

namespace {

// Feeds scripted pointer actions through the input phase and checks InputManager's figures frame
// by frame. Each helper steps one action into `events` and runs one frame, so one call stands for
// one round of the drag arithmetic.
class PointerDrag : public spinetest::SpineTest {
 protected:
  PointerDrag() : previous(engine::CurrentInput::install(&events)) {
    events.setScreenSize({1080.0f, 1920.0f});
    world.addService(&phase);
    input = InputManager::Instance();
  }
  // The world belongs to the base fixture and outlives `phase`, so the phase is taken out first;
  // the earlier input is then put back before `events` is destroyed.
  ~PointerDrag() override {
    world.removeService(&phase);
    engine::CurrentInput::install(previous);
  }

  // Runs one frame with the pointer's next action (press, drag to, release at), as a host would queue it.
  void press(engine::Vec2 at) { frame(pointer.press(at)); }
  void hold(engine::Vec2 at) { frame(pointer.dragTo(at, 1)); }
  void release(engine::Vec2 at) { frame(pointer.release(at)); }
  void idleFrame() { frame(pointer); }
  void frame(engine::ScriptedPointer& scripted) {
    scripted.step(events);
    runFrames(1);
  }

  // Declared ahead of `previous` and `phase`, which are both initialised from it; members are
  // built in declaration order.
  engine::Input events;
  const engine::Input* previous = nullptr;
  engine::ui::InputPhase phase{world, events};
  engine::ScriptedPointer pointer;
  InputManager* input = nullptr;
};

TEST_F(PointerDrag, OnThePressFrameDragAndDeltaAreZero) {
  press({300, 200});
  EXPECT_EQ(input->Drag(), engine::Vec3(0.0f));
  EXPECT_EQ(input->DeltaDrag(), engine::Vec3(0.0f));
  EXPECT_TRUE(input->IsInputDown());
  EXPECT_EQ(input->TouchPosition(), engine::Vec3(300, 200, 0));
}

TEST_F(PointerDrag, HoldingStillKeepsNinetyPercentThenReleaseDecaysByNinetyPercentPerFrame) {
  press({0, 0});
  hold({100, 0});
  EXPECT_FLOAT_EQ(input->Drag().x, 90.0f);
  EXPECT_FLOAT_EQ(input->DeltaDrag().x, 100.0f);
  // Drag is taken from the press point again, so holding still gives 100 x 0.9 = 90 and not 81.
  // The delta covers this frame's movement only.
  hold({100, 0});
  EXPECT_FLOAT_EQ(input->Drag().x, 90.0f);
  EXPECT_FLOAT_EQ(input->DeltaDrag().x, 0.0f);

  release({100, 0});
  EXPECT_FALSE(input->IsInputDown());
  EXPECT_FLOAT_EQ(input->Drag().x, 81.0f);
  EXPECT_EQ(input->DeltaDrag(), engine::Vec3(0.0f));
  idleFrame();
  EXPECT_FLOAT_EQ(input->Drag().x, 72.9f);
  EXPECT_EQ(input->Drag().y, 0.0f);
  EXPECT_EQ(input->Drag().z, 0.0f);
}

TEST_F(PointerDrag, SensitivityScalesDragDeltaAndTheDampedSum) {
  input->m_Sensitivity = 2.0f;
  press({0, 0});
  hold({0, 100});
  EXPECT_FLOAT_EQ(input->Drag().y, 180.0f);
  EXPECT_FLOAT_EQ(input->DeltaDrag().y, 200.0f);
  // m_DampedDrag = 100 x 2 x 0.9 = 180, read back times 2.
  EXPECT_FLOAT_EQ(input->DampedDrag().y, 360.0f);
}

TEST_F(PointerDrag, TheDampedSumFadesEveryFrameAndSurvivesANewPress) {
  press({0, 0});
  hold({100, 0});
  EXPECT_FLOAT_EQ(input->DampedDrag().x, 90.0f);
  hold({100, 0});
  EXPECT_FLOAT_EQ(input->DampedDrag().x, 81.0f);
  release({100, 0});
  press({500, 0});
  // The release and the press each fade the sum once: 81 x 0.9 x 0.9 = 65.61. The jump from 100 to
  // 500 adds nothing.
  EXPECT_FLOAT_EQ(input->DampedDrag().x, 81.0f * 0.9f * 0.9f);
  EXPECT_EQ(input->Drag(), engine::Vec3(0.0f));
}

TEST_F(PointerDrag, RatioDragIsTheFrameMovementOverPointEightScreenWidths) {
  input->m_Sensitivity = 3.0f;  // not applied to the ratio
  press({0, 0});
  hold({10, 0});
  // 10 / (0.8 x 1080) = 10 / 864, about 0.01157.
  EXPECT_NEAR(input->RatioDrag().x, 0.01157f, 0.00001f);
}

}  // namespace
