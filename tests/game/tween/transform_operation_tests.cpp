#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/quaternion.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/vorlan/tween/Actions/Position.hpp"
#include "game/vorlan/tween/CoroutineInstance.hpp"
#include "game/vorlan/tween/Easing.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"
#include "tween_fixture.hpp"

using engine::Vec3;
using tweentest::TweenTest;
using VorlanLibrary::Core::CoroutineInstance;
using VorlanLibrary::Core::VorlanTools;
using VorlanLibrary::Core::EasingTools::Easing;
using VorlanLibrary::Core::MathTools::BezierCurve;

namespace {

struct StepCase {
  float frameTime;
  float duration;
  int steps;  // interpolating steps the algorithm takes in single precision
};

// A world whose steady frame time is the case's.
class StepCount : public TweenTest, public ::testing::WithParamInterface<StepCase> {
 public:
  StepCount() : TweenTest(GetParam().frameTime) {}
};

}  // namespace

// ceil(duration / frame time) in exact arithmetic; single precision decides at the edges (1/60 s adds up to just
// under 1 after 60 steps of a 1 s move, so it takes 61).
TEST_P(StepCount, InterpolatesOnEveryFrameThenWritesTheEndAndCallsBackOnTheNext) {
  const StepCase c = GetParam();
  engine::Transform& target = spawn("Mover");
  const std::uint64_t callFrame = frame();
  VorlanTools::Position(target, Vec3(10.0f, 0.0f, 0.0f), c.duration, 0.0f, std::nullopt, recordingEase(),
                        recordCompletion());
  // The first step ran inside the call.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_GT(target.position().x, 0.0f);

  runFrames(c.steps + 2);
  ASSERT_EQ(static_cast<int>(steps.size()), c.steps);
  for (int i = 0; i < c.steps; ++i) EXPECT_EQ(steps[static_cast<std::size_t>(i)].frame, callFrame + i);
  EXPECT_LT(steps[steps.size() - 2].t, 1.0f);
  EXPECT_GE(steps.back().t, 1.0f);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + static_cast<std::uint64_t>(c.steps));
  EXPECT_EQ(target.position(), Vec3(10.0f, 0.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(SteadyFrames, StepCount,
                         ::testing::Values(StepCase{1.0f / 64, 1.0f, 64}, StepCase{1.0f / 64, 0.5f, 32},
                                           StepCase{1.0f / 64, 0.1f, 7}, StepCase{1.0f / 64, 0.3f, 20},
                                           StepCase{1.0f / 60, 1.0f, 61}, StepCase{1.0f / 60, 0.5f, 30},
                                           StepCase{1.0f / 60, 0.2f, 13}, StepCase{1.0f / 60, 0.1f, 6}),
                         [](const ::testing::TestParamInfo<StepCase>& caseInfo) {
                           return "At" +
                                  std::to_string(static_cast<int>(std::lround(1.0f / caseInfo.param.frameTime))) +
                                  "FramesPerSecondFor" +
                                  std::to_string(std::lround(caseInfo.param.duration * 1000.0f)) + "Milliseconds";
                         });

TEST_F(TweenTest, DelayWritesNothingAndTheStartIsTheValueAtTheCall) {
  engine::Transform& target = spawn("Mover", Vec3(1.0f, 0.0f, 0.0f));
  const std::uint64_t callFrame = frame();
  VorlanTools::Position(target, Vec3(5.0f, 0.0f, 0.0f), 1.0f, 0.5f, std::nullopt, recordingEase());
  EXPECT_TRUE(steps.empty());
  // Moved by other code during the wait: left alone until the first step, which pulls it back near the start.
  target.setPosition(Vec3(-3.0f, 0.0f, 0.0f));
  runFrames(31);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(target.position(), Vec3(-3.0f, 0.0f, 0.0f));
  runFrames(1);  // game time has now reached the deadline: the first step runs in this frame
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].frame, callFrame + 32);
  EXPECT_NEAR(target.position().x, 1.0f + 4.0f / 64.0f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationWritesTheEndAtTheFirstStepAndCompletesOnTheNextFrame) {
  engine::Transform& target = spawn("Mover");
  const std::uint64_t callFrame = frame();
  VorlanTools::Position(target, Vec3(0.0f, 2.0f, 0.0f), 0.0f, 0.0f, std::nullopt, nullptr, recordCompletion());
  EXPECT_EQ(target.position(), Vec3(0.0f, 2.0f, 0.0f));
  EXPECT_TRUE(completions.empty());
  runFrames(2);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 1);
}

TEST_F(TweenTest, ZeroDurationAfterADelayShrinksToTheEnd) {
  // How the game hides an object: Scale(target, zero, 0, delay).
  engine::Transform& target = spawn("Pickup");
  VorlanTools::Scale(target, Vec3(0.0f), 0.0f, 0.25f, nullptr, recordCompletion());
  runFrames(15);
  EXPECT_EQ(target.localScale(), Vec3(1.0f));
  runFrames(1);
  EXPECT_EQ(target.localScale(), Vec3(0.0f));
  runFrames(1);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(TweenTest, StoppedOperationKeepsTheLastValueAndNeverCallsBack) {
  engine::Transform& target = spawn("Mover");
  engine::RoutineHandle move =
      VorlanTools::Position(target, Vec3(0.0f, 0.0f, 20.0f), 20.0f, 0.0f, std::nullopt, nullptr, recordCompletion());
  runFrames(10);
  const Vec3 stoppedAt = target.position();
  CoroutineInstance::StopOne(move);
  EXPECT_FALSE(move.running());
  runFrames(64 * 21);
  EXPECT_EQ(target.position(), stoppedAt);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(CoroutineInstance::Instance().runningRoutineCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetEndsTheOperationWithoutACallback) {
  engine::Transform& target = spawn("Doomed");
  engine::RoutineHandle move = VorlanTools::Position(target, Vec3(5.0f, 0.0f, 0.0f), 1.0f, 0.0f, std::nullopt,
                                                     recordingEase(), recordCompletion());
  runFrames(3);
  world.destroy(&target.sceneObject());
  runFrames(2);  // destroyed at the end of this frame's updates; the next step sees it gone
  const std::size_t stepsWhenDestroyed = steps.size();
  runFrames(70);
  EXPECT_FALSE(move.running());
  EXPECT_EQ(steps.size(), stepsWhenDestroyed);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(CoroutineInstance::Instance().runningRoutineCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetDuringTheDelayEndsTheOperation) {
  engine::Transform& target = spawn("Doomed");
  engine::RoutineHandle grow = VorlanTools::Scale(target, Vec3(2.0f), 1.0f, 0.5f, nullptr, recordCompletion());
  world.destroy(&target.sceneObject());
  runFrames(100);
  EXPECT_FALSE(grow.running());
  EXPECT_TRUE(completions.empty());
}

TEST_F(TweenTest, ScaleTo0EndsAtOneThousandthAndDeactivatesRightAfterTheCallersCallback) {
  engine::Transform& target = spawn("Pickup");
  bool activeInCallback = false;
  engine::SceneObject& object = target.sceneObject();
  VorlanTools::ScaleTo0(target, 0.25f, 0.0f, true, nullptr, [&] { activeInCallback = object.activeSelf(); });
  runFrames(15);
  EXPECT_TRUE(object.activeSelf());
  runFrames(1);
  EXPECT_TRUE(activeInCallback);
  EXPECT_FALSE(object.activeSelf());
  EXPECT_EQ(target.localScale(), Vec3(0.001f));
}

TEST_F(TweenTest, StoppedScaleTo0LeavesTheObjectActive) {
  engine::Transform& target = spawn("Pickup");
  engine::RoutineHandle shrink = VorlanTools::ScaleTo0(target, 0.25f);
  runFrames(5);
  CoroutineInstance::StopOne(shrink);
  runFrames(40);
  EXPECT_TRUE(target.sceneObject().activeSelf());
  EXPECT_GT(target.localScale().x, 0.001f);
}

TEST_F(TweenTest, StartValueFormsLeaveTheTargetUntilTheFirstStep) {
  engine::Transform& target = spawn("Mover", Vec3(7.0f, 0.0f, 0.0f));
  VorlanTools::Position(target, Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 1.0f, 0.25f);
  EXPECT_EQ(target.position(), Vec3(7.0f, 0.0f, 0.0f));
  runFrames(16);
  EXPECT_NEAR(target.position().x, 1.0f / 64.0f, 1e-6f);
}

TEST_F(TweenTest, AddAndMultiplyFormsAimAtTheValueOfTheCall) {
  engine::Transform& target = spawn("Mover", Vec3(1.0f, 0.0f, 0.0f));
  target.setLocalScale(Vec3(2.0f));
  // Two delayed calls in the same frame aim at the same end, not one after the other.
  VorlanTools::PositionAdd(target, Vec3(1.0f, 0.0f, 0.0f), 0.5f, 0.1f);
  VorlanTools::PositionAdd(target, Vec3(1.0f, 0.0f, 0.0f), 0.5f, 0.1f);
  VorlanTools::ScaleMultiply(target, 1.5f, 0.5f, 0.1f);
  VorlanTools::ScaleMultiply(target, 1.5f, 0.5f, 0.1f);
  runFrames(48);
  EXPECT_EQ(target.position(), Vec3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(target.localScale(), Vec3(3.0f));
}

TEST_F(TweenTest, WithoutADelayTheFirstStepHasMovedTheTargetBeforeTheNextCallReadsIt) {
  // The first step runs inside the call, so a second Add form in the same frame starts from the moved value.
  engine::Transform& target = spawn("Mover", Vec3(1.0f, 0.0f, 0.0f));
  VorlanTools::PositionAdd(target, Vec3(1.0f, 0.0f, 0.0f), 0.5f);
  const float afterFirstCall = target.position().x;
  EXPECT_FLOAT_EQ(afterFirstCall, 1.0f + 1.0f / 32.0f);
  VorlanTools::PositionAdd(target, Vec3(1.0f, 0.0f, 0.0f), 0.5f);
  runFrames(40);
  EXPECT_FLOAT_EQ(target.position().x, afterFirstCall + 1.0f);
}

TEST_F(TweenTest, EulerAddTurnsTheStartByTheAddedRotationAboutWorldAxes) {
  engine::Transform& target = spawn("Turner");
  target.setRotation(engine::quaternion::fromEuler(30.0f, 0.0f, 0.0f));
  const engine::Quat start = engine::quaternion::fromEuler(target.eulerAngles());
  VorlanTools::EulerAdd(target, Vec3(0.0f, 90.0f, 0.0f), 0.25f);
  runFrames(20);
  const engine::Quat expected = engine::quaternion::fromEuler(0.0f, 90.0f, 0.0f) * start;
  EXPECT_TRUE(engine::quaternion::approximately(target.rotation(), expected));
}

TEST_F(TweenTest, RotationsBlendNormalisedAndEndExactlyAtTheEnd) {
  engine::Transform& target = spawn("Turner");
  VorlanTools::LocalEuler(target, Vec3(0.0f, 90.0f, 0.0f), 1.0f);
  runFrames(31);  // 32 steps: half way
  EXPECT_NEAR(engine::quaternion::angle(engine::identityQuat(), target.localRotation()), 45.0f, 0.1f);
  EXPECT_NEAR(glm::length(target.localRotation()), 1.0f, 1e-6f);
  runFrames(40);
  engine::Transform& reference = spawn("Reference");
  reference.setLocalRotation(engine::quaternion::fromEuler(0.0f, 90.0f, 0.0f));
  EXPECT_EQ(target.localRotation(), reference.localRotation());
}

TEST_F(TweenTest, OvershootingEasesAreCutOnStraightMovesAndFollowedOnCurves) {
  // Position on a curve follows the ease past both ends; LocalPosition on a curve is cut at the end only; a
  // straight move is cut at both ends.
  struct Case {
    const char* what;
    bool local;
    bool curved;
    float (*ease)(float);
    bool goesBehindStart;
    bool goesPastEnd;
  };
  const Case cases[] = {
      {"curved world move, ease in back", false, true, &Easing::EaseInBack, true, false},
      {"curved world move, ease out back", false, true, &Easing::EaseOutBack, false, true},
      {"curved local move, ease in back", true, true, &Easing::EaseInBack, true, false},
      {"curved local move, ease out back", true, true, &Easing::EaseOutBack, false, false},
      {"straight world move, ease out back", false, false, &Easing::EaseOutBack, false, false},
      {"straight local move, ease in back", true, false, &Easing::EaseInBack, false, false},
  };
  for (const Case& c : cases) {
    engine::Transform& target = spawn(c.what);
    // Control offsets on the line, so progress along x tells it all.
    const BezierCurve curve(Vec3(1.0f, 0.0f, 0.0f), Vec3(2.0f, 0.0f, 0.0f));
    const VorlanTools::Curve path = c.curved ? VorlanTools::Curve(curve) : std::nullopt;
    if (c.local) {
      VorlanTools::LocalPosition(target, Vec3(3.0f, 0.0f, 0.0f), 0.5f, 0.0f, path, c.ease);
    } else {
      VorlanTools::Position(target, Vec3(3.0f, 0.0f, 0.0f), 0.5f, 0.0f, path, c.ease);
    }
    float lowest = target.position().x;
    float highest = lowest;
    for (int i = 0; i < 40; ++i) {
      runFrames(1);
      lowest = std::min(lowest, target.position().x);
      highest = std::max(highest, target.position().x);
    }
    EXPECT_EQ(lowest < -1e-4f, c.goesBehindStart) << c.what << ": lowest " << lowest;
    EXPECT_EQ(highest > 3.0f + 1e-4f, c.goesPastEnd) << c.what << ": highest " << highest;
    EXPECT_EQ(target.position(), Vec3(3.0f, 0.0f, 0.0f)) << c.what;
  }
}

TEST_F(TweenTest, EaseOutQuadStepsBackOnTheLastInterpolatingStep) {
  // 0.3 s at 1/64 s: the 20th step has t = 1.0417, which the quadratic ease-out maps just below 1.
  engine::Transform& target = spawn("Mover");
  VorlanTools::Position(target, Vec3(1.0f, 0.0f, 0.0f), 0.3f, 0.0f, std::nullopt, &Easing::EaseOutQuad);
  runFrames(18);
  const float beforeLast = target.position().x;
  runFrames(1);
  const float last = target.position().x;
  EXPECT_LT(last, 1.0f);
  EXPECT_GT(beforeLast, last);
  runFrames(1);
  EXPECT_EQ(target.position().x, 1.0f);
}

// A curved world move used to pass the eased progress on as it came: a zero duration made it infinite and
// EaseInCirc past 1 took the square root of a negative number, so an infinite or NaN position reached the
// transform for a frame. Both now count as a complete progress, which puts the mover on the end value.
TEST_F(TweenTest, CurvedWorldMoveTakesANonFiniteProgressAsComplete) {
  struct Case {
    const char* what;
    float duration;
    float (*ease)(float);
  };
  const Case cases[] = {
      {"zero duration, linear", 0.0f, nullptr},
      {"zero duration, ease in circ", 0.0f, &Easing::EaseInCirc},
      // 0.3 s at 1/64 s: the last interpolating step has t = 1.0417, outside EaseInCirc's domain.
      {"ease in circ past its end", 0.3f, &Easing::EaseInCirc},
  };
  const BezierCurve curve(Vec3(1.0f, 2.0f, 0.0f), Vec3(2.0f, 2.0f, 0.0f));
  for (const Case& c : cases) {
    engine::Transform& target = spawn(c.what);
    VorlanTools::EaseMethod ease = c.ease ? VorlanTools::EaseMethod(c.ease) : VorlanTools::EaseMethod();
    VorlanTools::Position(target, Vec3(3.0f, 0.0f, 0.0f), c.duration, 0.0f, VorlanTools::Curve(curve), ease);
    for (int i = 0; i < 30; ++i) {
      const Vec3 p = target.position();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.what << " at frame " << i;
      runFrames(1);
    }
    EXPECT_EQ(target.position(), Vec3(3.0f, 0.0f, 0.0f)) << c.what;
  }
  // The step value itself, apart from the transform's own refusal of non-finite positions.
  engine::Transform& target = spawn("Stepper");
  const VorlanLibrary::Core::Actions::Position move(target, Vec3(3.0f, 0.0f, 0.0f), 1.0f, 0.0f, curve);
  for (float eased : {INFINITY, -INFINITY, NAN}) EXPECT_EQ(move.StepValue(eased), Vec3(3.0f, 0.0f, 0.0f)) << eased;
}
