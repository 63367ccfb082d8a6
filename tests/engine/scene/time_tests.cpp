// Game time, frame time, time scale and fixed steps as the frame loop advances them.
#include <gtest/gtest.h>

#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;

namespace {

// Records what the time functions read inside each hook.
class TimeProbe : public Component {
 public:
  struct Step {
    std::uint64_t frame;
    float frameTime;
    double gameTime;
  };
  std::vector<Step> steps;
  std::vector<float> updateFrameTimes;
  std::vector<float> afterUpdateFrameTimes;
  float scaleToSetInFrame2 = -1.0f;

  void onPhysicsStep() override { steps.push_back({world().frameCount(), Time::frameTime(), Time::gameTimeExact()}); }
  void onUpdate() override {
    if (world().frameCount() == 2 && scaleToSetInFrame2 >= 0.0f) Time::setTimeScale(scaleToSetInFrame2);
    updateFrameTimes.push_back(Time::frameTime());
  }
  void onAfterUpdate() override { afterUpdateFrameTimes.push_back(Time::frameTime()); }
  int stepsIn(std::uint64_t frame) const {
    int n = 0;
    for (const Step& s : steps) n += s.frame == frame ? 1 : 0;
    return n;
  }
};

class TimeTest : public SceneTest {};

TEST_F(TimeTest, FrameTimeIsTheRealFrameTimeCappedAtTheMaximumThenScaled) {
  struct Case {
    double real;
    float maximum;
    float scale;
    float expected;
  };
  const Case cases[] = {
      {0.05, 0.1f, 1.0f, 0.05f},  // under the cap
      {1.0, 0.1f, 1.0f, 0.1f},    // capped
      {1.0, 0.1f, 0.5f, 0.05f},   // capped, then scaled (not scaled, then capped: that would be 0.1)
      {0.08, 0.1f, 2.0f, 0.16f},  // scaled above the cap: the cap applies before scaling only
      {0.05, 0.1f, 0.0f, 0.0f},   // paused
  };
  spawn<TimeProbe>("Probe");
  runFrames(1);  // the first frame's time is injected, not measured
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "real " << c.real << " max " << c.maximum << " scale " << c.scale);
    Time::setMaximumFrameTime(c.maximum);
    Time::setTimeScale(c.scale);
    const double gameBefore = world.time().gameTime;
    const double realBefore = world.time().realTime;
    world.tick(c.real);
    EXPECT_FLOAT_EQ(Time::frameTime(), c.expected);
    EXPECT_FLOAT_EQ(static_cast<float>(world.time().gameTime - gameBefore), c.expected);
    EXPECT_FLOAT_EQ(Time::realFrameTime(), static_cast<float>(c.real));
    EXPECT_NEAR(world.time().realTime - realBefore, c.real, 1e-12);
  }
}

TEST_F(TimeTest, FirstFrameTimeIsInjectedWhateverRealTimeSays) {
  WorldSettings settings;
  settings.firstFrameTime = 0.05f;
  World local(settings);
  local.tick(5.0);
  EXPECT_FLOAT_EQ(Time::frameTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::gameTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::realFrameTime(), 5.0f);
  local.tick(0.01);
  EXPECT_FLOAT_EQ(Time::frameTime(), 0.01f);
  EXPECT_EQ(Time::frameCount(), 2u);
  EXPECT_FLOAT_EQ(WorldSettings{}.firstFrameTime, 0.02f);
}

TEST_F(TimeTest, EachFrameRunsAsManyFixedStepsAsFitInItsGameTime) {
  struct Frame {
    double real;
    int steps;
  };
  // Game time after each frame: 0.01, 0.02, 0.07, 0.37, 0.37 + 1/3 (capped from 1 s).
  const Frame frames[] = {{0.01, 0}, {0.01, 1}, {0.05, 2}, {0.3, 15}, {1.0, 17}};
  WorldSettings settings;
  settings.firstFrameTime = 0.01f;
  World local(settings);
  local.createEmptyScene();
  TimeProbe& probe = local.createObject("Probe").addComponent<TimeProbe>();
  for (const Frame& f : frames) {
    local.tick(f.real);
    EXPECT_EQ(probe.stepsIn(local.frameCount()), f.steps) << "frame " << local.frameCount();
  }
  // Inside a step, frame time is the fixed step and game time the fixed clock.
  ASSERT_EQ(probe.steps.size(), 35u);
  for (std::size_t i = 0; i < probe.steps.size(); ++i) {
    EXPECT_EQ(probe.steps[i].frameTime, 0.02f);
    EXPECT_NEAR(probe.steps[i].gameTime, 0.02 * static_cast<double>(i + 1), 1e-6);
  }
  // Outside the steps the frame's own values are back.
  EXPECT_FLOAT_EQ(probe.updateFrameTimes.back(), 0.3333333f);
}

TEST_F(TimeTest, TimeScaleZeroStopsFixedStepsButNotOnUpdate) {
  TimeProbe& probe = spawn<TimeProbe>("Probe");
  Time::setTimeScale(0.0f);
  runFrames(10);
  EXPECT_TRUE(probe.steps.empty());
  ASSERT_EQ(probe.updateFrameTimes.size(), 10u);
  for (float t : probe.updateFrameTimes) EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(world.time().gameTime, 0.0);
  EXPECT_GT(world.time().realTime, 0.15);
}

TEST_F(TimeTest, TimeScaleChangedDuringAFrameAppliesFromTheNextFrame) {
  TimeProbe& probe = spawn<TimeProbe>("Probe");
  probe.scaleToSetInFrame2 = 0.5f;
  runFrames(3);
  ASSERT_EQ(probe.updateFrameTimes.size(), 3u);
  EXPECT_FLOAT_EQ(probe.updateFrameTimes[1], kFrame);
  EXPECT_FLOAT_EQ(probe.afterUpdateFrameTimes[1], kFrame);
  EXPECT_FLOAT_EQ(probe.updateFrameTimes[2], kFrame * 0.5f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

// A hold skips the world's frames for so many real seconds and then lets it run on at the time scale it finds: a
// pause that saved and restored the scale meanwhile is not undone, and a shorter hold never cuts a longer one.
TEST_F(TimeTest, AHoldSkipsTheFramesOfItsRealSecondsAndLeavesTheTimeScaleAlone) {
  struct Case {
    std::vector<float> holds;  // asked for in turn before frame 2
    float scale;               // set while the hold runs
    int stillFrames;           // frames of 1/60 s with frame time 0
  };
  const Case cases[] = {
      {{0.05f}, 1.0f, 3},        // 50 ms: the frames that begin inside it
      {{0.1f}, 0.5f, 6},         // the scale set meanwhile applies afterwards
      {{0.1f, 0.02f}, 1.0f, 6},  // a shorter hold keeps the longer one
      {{0.02f, 0.1f}, 1.0f, 6},  // a longer one lengthens it
      {{0.0f, -1.0f}, 1.0f, 0},  // nothing to hold
  };
  for (const Case& c : cases) {
    Time::setTimeScale(1.0f);
    TimeProbe& probe = spawn<TimeProbe>("Probe");
    runFrames(1);
    for (float h : c.holds) Time::holdFor(h);
    EXPECT_EQ(Time::holding(), c.stillFrames > 0);
    Time::setTimeScale(c.scale);
    const std::uint64_t framesBefore = world.frameCount();
    const double gameTimeBefore = world.time().gameTime;
    runFrames(c.stillFrames);
    EXPECT_EQ(probe.updateFrameTimes.size(), 1u) << "hold " << c.holds.front() << ": no hook ran";
    EXPECT_EQ(world.frameCount(), framesBefore);
    EXPECT_EQ(world.time().gameTime, gameTimeBefore);
    if (c.stillFrames > 0) {
      EXPECT_EQ(Time::frameTime(), 0.0f) << "what a host reads meanwhile";
    }
    runFrames(3);
    ASSERT_EQ(probe.updateFrameTimes.size(), 4u) << "hold " << c.holds.front() << ": running again";
    EXPECT_FLOAT_EQ(probe.updateFrameTimes.back(), kFrame * c.scale);
    EXPECT_FALSE(Time::holding());
    EXPECT_FLOAT_EQ(Time::timeScale(), c.scale);
  }
}

TEST_F(TimeTest, NegativeTimeScaleIsIgnored) {
  Time::setTimeScale(0.25f);
  Time::setTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
  TimeProbe& probe = spawn<TimeProbe>("Probe");
  Time::setTimeScale(2.0f);
  runFrames(6);  // 6 frames of 1/30 s of game time = 0.2 s = 10 steps
  EXPECT_EQ(probe.steps.size(), 10u);
}

}  // namespace
