/*
 * Starts path tweens on transforms, runs a counted number of frames and checks where the target is
 * and which callbacks ran. The counts rest on a frame of about 1/64 s: 16 frames for a quarter of
 * a second, 32 for half. Where the route matters, a trace samples the target once a frame and its
 * longest step becomes the tolerance. Finished moves are compared exactly, running ones within a
 * margin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/tween/path_move.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/tweens.hpp"
#include "tween_world.hpp"

using engine::Vec3;
namespace tw = engine::tween;
using tweentest::TweenWorld;

namespace {

struct Trace {
  std::vector<Vec3> positions;  // one per frame
  float longestStep = 0.0f;
};

// Measures each step before storing the new position, since positions.back() must still be the
// previous frame's. The pose before the first frame is stored too, so 140 frames give 141 entries.
Trace follow(TweenWorld& test, engine::Transform& target, int frames) {
  Trace run;
  run.positions.push_back(target.position());
  for (int i = 0; i < frames; ++i) {
    test.runFrames(1);
    run.longestStep = std::max(run.longestStep, engine::vector::distance(run.positions.back(), target.position()));
    run.positions.push_back(target.position());
  }
  return run;
}

// Looks only at the sampled positions, not at the curve between them, so a way point passed in
// mid-frame still shows a small distance. The infinite start value lets the first sample win.
float closestApproach(const Trace& run, const Vec3& point) {
  float closest = std::numeric_limits<float>::infinity();
  for (const Vec3& p : run.positions) closest = std::min(closest, engine::vector::distance(p, point));
  return closest;
}

}  // namespace

TEST_F(TweenWorld, PathMovePassesThroughItsWayPointsAndEndsExactlyAtTheLast) {
  engine::Transform& target = spawn("Runner", Vec3(0.0f, 0.0f, 0.0f));
  const std::vector<Vec3> points{{2.0f, 0.0f, 1.0f}, {4.0f, 1.0f, -1.0f}, {6.0f, 0.0f, 0.5f}};
  int completions = 0;
  tw::PathOptions options;
  options.onComplete = [&] { ++completions; };
  tw::pathMove(target, points, 2.0f, options);
  // The 2 s move takes about 128 frames; the 12 spare ones leave the target standing at the end.
  const Trace run = follow(*this, target, 140);
  // Sampled once a frame, the move comes within one frame's travel of every way point.
  for (const Vec3& p : points) EXPECT_LT(closestApproach(run, p), run.longestStep) << p.x;
  EXPECT_EQ(target.position(), points.back());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tw::activeTweenCount(), 0u);  // killed on completion
}

TEST_F(TweenWorld, PathMoveStartsFromWhereTheTargetIsAtItsFirstUpdateNotAtTheCall) {
  engine::Transform& target = spawn("Runner", Vec3(0.0f));
  tw::pathMove(target, {Vec3(10.0f, 0.0f, 0.0f)}, 1.0f);
  EXPECT_EQ(target.position(), Vec3(0.0f));  // nothing moves inside the call
  target.setPosition(Vec3(-10.0f, 0.0f, 0.0f));
  runFrames(1);
  EXPECT_GT(target.position().x, -10.0f);
  // One frame, about 1/64 of the time, eases to 0.031, and 0.031 of the 20 units from -10 to 10 is
  // 0.62, so x is near -9.4.
  EXPECT_LT(target.position().x, -9.0f);  // from -10, not from 0
}

TEST_F(TweenWorld, PathMoveDefaultsToTheQuadraticEaseOutAtConstantSpeed) {
  // Half the time of a straight move: the quadratic ease-out is at 3/4 of the length.
  engine::Transform& target = spawn("Runner", Vec3(0.0f));
  tw::pathMove(target, {Vec3(8.0f, 0.0f, 0.0f)}, 1.0f);
  runFrames(32);
  // At half time a linear and an in-out quadratic ease would both read 4, so 6 tells the ease-out
  // apart.
  EXPECT_NEAR(target.position().x, 6.0f, 0.05f);
}

TEST_F(TweenWorld, PathMoveAtAStartingWayPointDoesNotRepeatIt) {
  engine::Transform& target = spawn("Runner", Vec3(1.0f, 0.0f, 0.0f));
  tw::PathOptions options;
  // The linear ease makes half the time half the length: x = 1 + 0.5 * 2 = 2, where the default
  // ease would read 2.5.
  options.ease = [](float x) { return x; };
  tw::pathMove(target, {Vec3(1.0f, 0.0f, 0.0f), Vec3(3.0f, 0.0f, 0.0f)}, 1.0f, options);
  runFrames(32);
  EXPECT_NEAR(target.position().x, 2.0f, 0.02f);
}

TEST_F(TweenWorld, ClosedPathComesBackToTheStart) {
  engine::Transform& target = spawn("Runner", Vec3(0.0f));
  tw::PathOptions options;
  options.closed = true;
  // The target's own position is the start, so the path runs from the origin through both points
  // and back to it.
  tw::pathMove(target, {Vec3(2.0f, 0.0f, 0.0f), Vec3(2.0f, 0.0f, 2.0f)}, 0.5f, options);
  const Trace run = follow(*this, target, 40);
  EXPECT_LT(closestApproach(run, Vec3(2.0f, 0.0f, 2.0f)), run.longestStep);
  EXPECT_EQ(target.position(), Vec3(0.0f));
}

TEST_F(TweenWorld, LocalPathMoveWorksInTheParentsSpace) {
  engine::Transform& parent = spawn("Parent", Vec3(100.0f, 0.0f, 0.0f));
  engine::Transform& child = spawn("Child");
  child.setParent(&parent, false);
  tw::PathOptions options;
  options.local = true;
  // The point counts in the parent's space; taken as a world point it would leave the child at
  // local (-100, 0, 3).
  tw::pathMove(child, {Vec3(0.0f, 0.0f, 3.0f)}, 0.25f, options);
  runFrames(20);
  EXPECT_EQ(child.localPosition(), Vec3(0.0f, 0.0f, 3.0f));
  EXPECT_EQ(child.position(), Vec3(100.0f, 0.0f, 3.0f));
}

TEST_F(TweenWorld, KillStopsWhereItIsWithoutCompletingAndRunsTheKillCallback) {
  engine::Transform& target = spawn("Runner");
  int completions = 0;
  int kills = 0;
  tw::PathOptions options;
  options.onComplete = [&] { ++completions; };
  options.onKill = [&] { ++kills; };
  const tw::TweenHandle move = tw::pathMove(target, {Vec3(0.0f, 0.0f, 10.0f)}, 1.0f, options);
  runFrames(10);
  EXPECT_TRUE(tw::isActive(move));
  const Vec3 where = target.position();
  EXPECT_TRUE(tw::kill(move));
  EXPECT_FALSE(tw::isActive(move));
  EXPECT_FALSE(tw::kill(move));  // a second kill finds nothing
  // The move would have ended within these 80 frames, so a tween still running would show up as a
  // changed position.
  runFrames(80);
  EXPECT_EQ(target.position(), where);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenWorld, KillWithCompleteJumpsToTheEndAndCompletes) {
  engine::Transform& target = spawn("Runner");
  int completions = 0;
  tw::PathOptions options;
  options.onComplete = [&] { ++completions; };
  const tw::TweenHandle move = tw::pathMove(target, {Vec3(0.0f, 0.0f, 10.0f)}, 1.0f, options);
  // Not started yet: completing starts it (reads the start) and jumps to the end.
  EXPECT_TRUE(tw::kill(move, true));
  // No frame runs in this test, so the jump and the callback both happen inside kill.
  EXPECT_EQ(target.position(), Vec3(0.0f, 0.0f, 10.0f));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenWorld, KillTweensOfATargetOrItsSceneObjectTakesAllOfThemAndNoOthers) {
  engine::Transform& a = spawn("A");
  engine::Transform& b = spawn("B");
  const tw::TweenHandle a1 = tw::pathMove(a, {Vec3(1.0f)}, 1.0f);
  const tw::TweenHandle a2 = tw::pathMove(a, {Vec3(2.0f)}, 1.0f);
  const tw::TweenHandle b1 = tw::pathMove(b, {Vec3(3.0f)}, 1.0f);
  EXPECT_EQ(tw::killTweensOf(a), 2);
  EXPECT_FALSE(tw::isActive(a1));
  EXPECT_FALSE(tw::isActive(a2));
  EXPECT_TRUE(tw::isActive(b1));
  EXPECT_EQ(tw::killTweensOf(b.sceneObject()), 1);
  EXPECT_EQ(tw::activeTweenCount(), 0u);
}

TEST_F(TweenWorld, DestroyedTargetKillsItsTweenWithoutCompleting) {
  engine::Transform& target = spawn("Doomed");
  int completions = 0;
  int kills = 0;
  tw::PathOptions options;
  options.onComplete = [&] { ++completions; };
  options.onKill = [&] { ++kills; };
  const tw::TweenHandle move = tw::pathMove(target, {Vec3(5.0f)}, 1.0f, options);
  runFrames(3);
  world.destroy(&target.sceneObject());
  // The scene object goes away during a tick, not inside destroy. After that target dangles, so
  // only the handle and the counters are used.
  runFrames(2);
  EXPECT_FALSE(tw::isActive(move));
  EXPECT_EQ(tw::activeTweenCount(), 0u);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenWorld, DelayAndLoopsAndPause) {
  engine::Transform& target = spawn("Runner");
  tw::PathOptions options;
  options.delay = 0.25f;
  options.loops = 2;
  options.loopType = tw::LoopType::Yoyo;
  options.ease = [](float x) { return x; };
  int completions = 0;
  options.onComplete = [&] { ++completions; };
  const tw::TweenHandle move = tw::pathMove(target, {Vec3(4.0f, 0.0f, 0.0f)}, 0.5f, options);
  // The plan is 16 frames of delay, 32 out and 32 back. The unpaused runs add up to those 80; the
  // 50 paused frames must not count, and the delay is not repeated before the second loop.
  runFrames(16);
  EXPECT_EQ(target.position(), Vec3(0.0f));  // still in the delay
  runFrames(16);
  EXPECT_NEAR(target.position().x, 2.0f, 0.05f);  // half way out
  EXPECT_TRUE(tw::pause(move));
  runFrames(50);
  EXPECT_NEAR(target.position().x, 2.0f, 0.05f);
  EXPECT_TRUE(tw::play(move));
  runFrames(32);
  EXPECT_NEAR(target.position().x, 2.0f, 0.05f);  // half way back
  runFrames(16);
  EXPECT_EQ(target.position(), Vec3(0.0f));  // two yoyo loops end at the start
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenWorld, RunnerIsHiddenAndKeptAliveAcrossSceneLoads) {
  auto empty = [](engine::World&, engine::Scene&, std::string&) { return true; };
  world.setBuildScenes({{"First", empty}, {"Second", empty}});
  engine::SceneObject& keeper = world.createObject("Keeper");
  // The target must outlive the load as well, since a destroyed target kills its tween.
  world.keepAlive(keeper);
  const tw::TweenHandle move = tw::pathMove(keeper.transform(), {Vec3(0.0f, 4.0f, 0.0f)}, 1.0f);
  tw::TweenRunner& runner = tw::TweenRunner::instance();
  EXPECT_TRUE(runner.hideInHierarchy);
  EXPECT_TRUE(runner.sceneObject().keptAlive());
  world.loadScene(1);
  runFrames(70);
  EXPECT_EQ(tw::TweenRunner::existing(), &runner);
  EXPECT_FALSE(tw::isActive(move));
  EXPECT_EQ(keeper.transform().position(), Vec3(0.0f, 4.0f, 0.0f));
}

TEST_F(TweenWorld, CallbacksMayStartAndKillTweens) {
  engine::Transform& target = spawn("Runner");
  tw::TweenHandle second;
  tw::PathOptions options;
  // The callback assigns the handle through a reference, so second must outlive the run. The new
  // path starts at (2, 0, 0), where the first one ended.
  options.onComplete = [&] { second = tw::pathMove(target, {Vec3(0.0f, 0.0f, 2.0f)}, 0.25f); };
  const tw::TweenHandle first = tw::pathMove(target, {Vec3(2.0f, 0.0f, 0.0f)}, 0.25f, options);
  runFrames(17);
  EXPECT_FALSE(tw::isActive(first));
  EXPECT_TRUE(tw::isActive(second));
  EXPECT_FALSE(first == second);  // the slot may be reused, the handle is not
  runFrames(17);
  EXPECT_EQ(target.position(), Vec3(0.0f, 0.0f, 2.0f));
}
