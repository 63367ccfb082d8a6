#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/vorlan/tween/Actions/Shaking.hpp"
#include "game/vorlan/tween/Easing.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"
#include "tween_fixture.hpp"

using engine::Quat;
using engine::Vec3;
using tweentest::TweenTest;
using VorlanLibrary::Core::VorlanTools;
using VorlanLibrary::Core::EasingTools::Easing;

namespace q = engine::quaternion;

// ---- Bounce ----

TEST_F(TweenTest, BounceSwellsToValue1ThenReturnsWithinEachPhasesDuration) {
  // 0.1 s at 1/64 s is 7 steps per phase. value1 is written between the phases, in the frame that also runs the
  // first step of the second phase; with a linear ease the last step of phase one already reaches it.
  engine::Transform& target = spawn("Pickup");
  const std::uint64_t callFrame = frame();
  std::vector<float> scales{target.localScale().x};
  VorlanTools::Bounce(target, Vec3(1.5f), 0.1f, 0.1f, 0.0f, nullptr, recordCompletion());
  scales.push_back(target.localScale().x);
  for (int i = 0; i < 16; ++i) {
    runFrames(1);
    scales.push_back(target.localScale().x);
  }
  // scales[k + 1] is the scale at the end of frame callFrame + k.
  EXPECT_FLOAT_EQ(scales[1], 1.0f + 0.5f * (1.0f / 6.4f));
  EXPECT_EQ(scales[7], 1.5f);   // step 7 of phase one
  EXPECT_LT(scales[8], 1.5f);   // value1, then the first step back, in frame 7
  EXPECT_EQ(scales[14], 1.0f);  // step 7 of phase two
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 14);
  for (float s : scales) EXPECT_LE(s, 1.5f);
}

TEST_F(TweenTest, BounceCutsOvershootingEasesAtBothValues) {
  engine::Transform& target = spawn("Pickup");
  VorlanTools::Bounce(target, Vec3(2.0f), Vec3(0.5f), 0.25f, 0.25f, 0.0f, &Easing::EaseOutBack);
  float highest = 0.0f;
  float lowest = 10.0f;
  for (int i = 0; i < 40; ++i) {
    runFrames(1);
    highest = std::max(highest, target.localScale().x);
    lowest = std::min(lowest, target.localScale().x);
  }
  EXPECT_EQ(highest, 2.0f);
  EXPECT_EQ(lowest, 0.5f);
  EXPECT_EQ(target.localScale(), Vec3(0.5f));
}

TEST_F(TweenTest, BounceFrom0ActivatesTheObjectAndShowsItsOldScaleDuringTheDelay) {
  engine::Transform& target = spawn("Reward");
  target.setLocalScale(Vec3(2.0f));
  target.sceneObject().setActive(false);
  VorlanTools::BounceFrom0(target, Vec3(3.0f), 0.25f, 0.25f, 0.25f);
  EXPECT_TRUE(target.sceneObject().activeSelf());
  runFrames(15);
  EXPECT_EQ(target.localScale(), Vec3(2.0f));
  runFrames(1);  // the first step: from zero
  EXPECT_FLOAT_EQ(target.localScale().x, 3.0f / 16.0f);
  runFrames(40);
  EXPECT_EQ(target.localScale(), Vec3(2.0f));  // value2 is the scale read at the call
}

TEST_F(TweenTest, BounceMultiplyFrom0LeavesAnInactiveObjectInactive) {
  engine::Transform& target = spawn("Hidden");
  target.setLocalScale(Vec3(2.0f));
  target.sceneObject().setActive(false);
  VorlanTools::BounceMultiplyFrom0(target, 1.5f, 0.25f, 0.25f);
  EXPECT_FALSE(target.sceneObject().activeSelf());
  runFrames(40);
  EXPECT_EQ(target.localScale(), Vec3(2.0f));
}

TEST_F(TweenTest, BounceMultiplyScalesBothValuesFromTheScaleAtTheCall) {
  engine::Transform& target = spawn("Pickup");
  target.setLocalScale(Vec3(2.0f));
  VorlanTools::BounceMultiply(target, 2.0f, 0.5f, 0.125f, 0.125f, 0.0f);
  float highest = 0.0f;
  for (int i = 0; i < 20; ++i) {
    runFrames(1);
    highest = std::max(highest, target.localScale().x);
  }
  EXPECT_EQ(highest, 4.0f);
  EXPECT_EQ(target.localScale(), Vec3(1.0f));
}

// ---- Shakes ----

namespace {

// The frames on which a new swing segment started (the ease restarts from a small t), from the ease's notes.
std::vector<int> segmentLengths(const std::vector<TweenTest::Step>& steps) {
  std::vector<int> lengths;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i == 0 || steps[i].t < steps[i - 1].t) lengths.push_back(0);
    ++lengths.back();
  }
  return lengths;
}

}  // namespace

TEST_F(TweenTest, FourShakesInOneSecondSwingPlusMinusPlusMinusThenReturn) {
  // Segments of 0.125, 0.25, 0.25, 0.25 and 0.125 s: 8, 16, 16, 16 and 8 steps at 1/64 s.
  engine::Transform& target = spawn("Sign");
  target.setLocalRotation(q::fromEuler(0.0f, 30.0f, 0.0f));
  const Quat start = target.localRotation();
  const Quat swing = q::fromEuler(0.0f, 0.0f, 10.0f);
  const std::uint64_t callFrame = frame();
  VorlanTools::Shaking(target, Vec3(0.0f, 0.0f, 1.0f), 10.0f, 4, 1.0f, 0.0f, recordingEase(), recordCompletion());

  std::vector<Quat> rotations{target.localRotation()};  // rotations[k]: end of frame callFrame + k
  for (int i = 0; i < 66; ++i) {
    runFrames(1);
    rotations.push_back(target.localRotation());
  }
  EXPECT_EQ(segmentLengths(steps), (std::vector<int>{8, 16, 16, 16}));
  // Each swing ends on its target with the linear ease; the return segment has no ease.
  EXPECT_TRUE(q::approximately(rotations[7], start * swing));
  EXPECT_TRUE(q::approximately(rotations[23], start * q::inverse(swing)));
  EXPECT_TRUE(q::approximately(rotations[39], start * swing));
  EXPECT_TRUE(q::approximately(rotations[55], start * q::inverse(swing)));
  EXPECT_TRUE(q::approximately(rotations[63], start));
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 64);
  EXPECT_EQ(target.localRotation(), start);
}

TEST_F(TweenTest, OneShakeSwingsOnceInHalfTheDurationAndComesBackInTheOtherHalf) {
  engine::Transform& target = spawn("Sign");
  const std::uint64_t callFrame = frame();
  VorlanTools::Shaking(target, Vec3(1.0f, 0.0f, 0.0f), 20.0f, 1, 0.5f, 0.0f, recordingEase(), recordCompletion());
  runFrames(15);
  EXPECT_TRUE(q::approximately(target.localRotation(), q::fromEuler(20.0f, 0.0f, 0.0f)));
  runFrames(20);
  EXPECT_EQ(segmentLengths(steps), (std::vector<int>{16}));
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 32);
  EXPECT_EQ(target.localRotation(), engine::identityQuat());
}

TEST_F(TweenTest, ShakeCountBelowOneShakesOnceWithAWarning) {
  engine::Transform& target = spawn("Sign");
  engine::log::LogCapture log;
  VorlanLibrary::Core::Actions::Shaking shake(target, Vec3(0.0f, 1.0f, 0.0f), Vec3(5.0f), 0, 1.0f);
  EXPECT_EQ(shake.nbrShaking(), 1);
  EXPECT_TRUE(log.contains("a shake count of 0 has no swings; shaking once instead"));
  VorlanTools::Shaking(target, Vec3(0.0f, 1.0f, 0.0f), 5.0f, -3, 0.5f, 0.0f, nullptr, recordCompletion());
  runFrames(40);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(target.localRotation(), engine::identityQuat());
}

TEST_F(TweenTest, ShakenChildOfARotatedParentEndsAtItsLocalRotationAtTheCall) {
  engine::Transform& parent = spawn("Parent");
  parent.setRotation(q::fromEuler(0.0f, 45.0f, 0.0f));
  engine::Transform& child = spawn("Child");
  child.setParent(&parent, false);
  child.setLocalRotation(q::fromEuler(10.0f, 0.0f, 0.0f));
  const Quat local = child.localRotation();
  VorlanTools::Shaking(child, Vec3(1.0f, 1.0f, 0.0f), 8.0f, 3, 0.5f);
  runFrames(40);
  EXPECT_EQ(child.localRotation(), local);
}

TEST_F(TweenTest, AnotherTurnDuringAShakeMovesTheNextSegmentsStartButTheShakeStillEndsAtItsStart) {
  engine::Transform& target = spawn("Sign");
  VorlanTools::Shaking(target, Vec3(0.0f, 0.0f, 1.0f), 10.0f, 2, 1.0f, 0.0f, recordingEase());
  runFrames(15);  // segment 0 (0.25 s, 16 steps) has just written its last step
  target.setLocalRotation(q::fromEuler(0.0f, 90.0f, 0.0f));
  runFrames(1);  // segment 1 starts from the turned rotation
  EXPECT_GT(q::angle(target.localRotation(), engine::identityQuat()), 80.0f);
  runFrames(60);
  EXPECT_EQ(target.localRotation(), engine::identityQuat());
}

TEST_F(TweenTest, ShakingUITurnsAboutZOnly) {
  engine::Transform& target = spawn("Panel");
  VorlanTools::ShakingUI(target, 12.0f, 2, 0.5f);
  runFrames(7);  // end of the first swing (8 steps of 1/64 s)
  const Vec3 euler = q::toEuler(target.localRotation());
  EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 12.0f, 1e-3f);
}
