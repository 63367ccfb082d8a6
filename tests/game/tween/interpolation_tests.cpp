#include <gtest/gtest.h>

#include <vector>

#include "game/vorlan/tween/CoroutineInstance.hpp"
#include "game/vorlan/tween/Easing.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"
#include "tween_fixture.hpp"

using tweentest::TweenTest;
using tweentest::TweenTest60;
using VorlanLibrary::Core::CoroutineInstance;
using VorlanLibrary::Core::VorlanTools;

namespace {

struct Received {
  std::vector<float> values;
  std::vector<std::uint64_t> frames;
};

}  // namespace

// At a steady 60 frames a second the frame time 1/60 rounds up in single precision, yet 60 of its shares of a
// 1 s run add up to just under 1 in float: the callback gets 61 values, and completion comes one frame later.
TEST_F(TweenTest60, InterpCallsBackOnEveryStepThenCompletesOneFrameLaterWithoutAValue) {
  Received received;
  const std::uint64_t callFrame = frame();
  VorlanTools::Interp(
      [&](float v) {
        received.values.push_back(v);
        received.frames.push_back(world.frameCount());
      },
      0.2f, 0.8f, 1.0f, 0.0f, nullptr, recordCompletion());
  runFrames(70);
  ASSERT_EQ(received.values.size(), 61u);
  EXPECT_EQ(received.frames.front(), callFrame);
  EXPECT_EQ(received.frames.back(), callFrame + 60);
  EXPECT_EQ(received.values.back(), 0.8f);  // linear: k is cut at 1 on the last step
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 61);
}

TEST_F(TweenTest, InterpWithExactFramesCallsBackDurationOverFrameTimeTimes) {
  int calls = 0;
  VorlanTools::Interp([&](float) { ++calls; }, 0.0f, 1.0f, 1.0f, 0.0f, nullptr, recordCompletion());
  runFrames(80);
  EXPECT_EQ(calls, 64);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(TweenTest, InterpPassesEasedValuesAndMayEndShortOfTheEnd) {
  // 0.3 s at 1/64 s ends on t = 1.0417, which the quadratic ease-out maps below 1.
  std::vector<float> values;
  VorlanTools::Interp([&](float v) { values.push_back(v); }, 0.0f, 10.0f, 0.3f, 0.0f,
                      &VorlanLibrary::Core::EasingTools::Easing::EaseOutQuad);
  runFrames(30);
  ASSERT_EQ(values.size(), 20u);
  EXPECT_LT(values.back(), 10.0f);
  EXPECT_NEAR(values.back(), 10.0f * (1.0f - (1.0f / 24.0f) * (1.0f / 24.0f)), 1e-4f);
}

TEST_F(TweenTest, StoppedInterpNeitherCallsBackNorCompletes) {
  int calls = 0;
  engine::RoutineHandle run =
      VorlanTools::Interp([&](float) { ++calls; }, 0.0f, 1.0f, 1.0f, 0.0f, nullptr, recordCompletion());
  runFrames(5);
  CoroutineInstance::StopOne(run);
  runFrames(80);
  EXPECT_EQ(calls, 6);
  EXPECT_TRUE(completions.empty());
}
