// The countdown: idle until the first move, whole seconds down to zero, the level started once, the warning
// tween at 5, the background's colour ease, and the hand-over to the boss fight.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/preferences.hpp"
#include "engine/tween/tweens.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "progression_fixture.hpp"

namespace progressiontest {
namespace {

constexpr int kSecond = kFramesPerSecond;

class Countdown : public ProgressionTest {
 protected:
  // Builds and switches on a level whose countdown is `length` seconds, runs a few idle frames, and returns the
  // number of the frame in which the creature is first driven.
  std::uint64_t startWith(int length) {
    buildLevel();
    buildTimer(length);
    activate();
    runFrames(3);
    firstMove();
    runFrames(1);
    return frame();
  }
  // Runs up to the end of frame `target`.
  void runTo(std::uint64_t target) {
    while (frame() < target) runFrames(1);
  }
  bool tweenPlaying() const { return engine::tween::isPlaying(warningTween->tween()); }
};

TEST_F(Countdown, StaysIdleUntilTheCreatureIsFirstDriven) {
  buildLevel();
  buildTimer(8);
  activate();
  runFrames(3 * kSecond);
  EXPECT_EQ(timeText->text(), "8");
  EXPECT_FALSE(timer->isStarted);
  EXPECT_EQ(levelStarts, 0);
  EXPECT_FALSE(bossSwitchStarted());
  EXPECT_EQ(timer->runningRoutineCount(), 0u);
}

// For a length N >= 1: N - 1 at the first move, one lower every 64 frames, 0 at (N - 1) s, the switch at N s.
class CountdownLength : public Countdown, public ::testing::WithParamInterface<int> {};

TEST_P(CountdownLength, ShowsWholeSecondsAndSwitchesToTheBossFightAtZero) {
  const int length = GetParam();
  const std::uint64_t moved = startWith(length);
  EXPECT_TRUE(timer->isStarted);
  EXPECT_EQ(levelStarts, 1);
  for (int shown = length - 1; shown >= 0; --shown) {
    const std::uint64_t turns = moved + static_cast<std::uint64_t>((length - 1 - shown) * kSecond);
    if (turns > moved) {
      runTo(turns - 1);
      EXPECT_EQ(timeText->text(), std::to_string(shown + 1)) << "frame " << frame();
    }
    runTo(turns);
    EXPECT_EQ(timeText->text(), std::to_string(shown)) << "frame " << frame();
    EXPECT_FALSE(bossSwitchStarted()) << "frame " << frame();
  }
  const std::uint64_t switches = moved + static_cast<std::uint64_t>(length * kSecond);
  runTo(switches - 1);
  EXPECT_FALSE(bossSwitchStarted());
  runTo(switches);
  EXPECT_TRUE(bossSwitchStarted());
  EXPECT_EQ(creature->speed, 0.0f);
  EXPECT_EQ(timeText->text(), "0");
  EXPECT_EQ(timer->runningRoutineCount(), 0u);
  EXPECT_EQ(levelStarts, 1);
  EXPECT_EQ(logs.countAt(engine::log::Level::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CountdownLength, ::testing::Values(1, 2, 5, 6));

TEST_F(Countdown, LengthZeroSwitchesInTheFirstMoveFrameBeforeTheLevelStarts) {
  bool switchedBeforeLevelStart = false;
  GameManager::OnLevelStarted.add(&switchedBeforeLevelStart, [&] { switchedBeforeLevelStart = bossSwitchStarted(); });
  startWith(0);
  EXPECT_TRUE(bossSwitchStarted());
  EXPECT_TRUE(switchedBeforeLevelStart);
  EXPECT_EQ(timeText->text(), "0");
  EXPECT_EQ(levelStarts, 1);
  EXPECT_EQ(GameManager::Instance()->GameState(), GameStates::Playing);
}

TEST_F(Countdown, StartsTheLevelAndTheBossFightExactlyOnce) {
  startWith(2);
  runFrames(2 * kSecond + kSecond / 2);  // half a second into the switch, which takes 1.6 s
  EXPECT_EQ(levelStarts, 1);
  EXPECT_EQ(bossMode->runningRoutineCount(), 1u);
  EXPECT_EQ(timer->runningRoutineCount(), 0u);
  EXPECT_EQ(GameManager::Instance()->GameState(), GameStates::Playing);
}

TEST_F(Countdown, StoredTimeUpgradeReplacesTheAuthoredLength) {
  engine::Preferences::setInt(PreferenceKeys::TimeUpgrade, 9);
  const std::uint64_t moved = startWith(30);
  EXPECT_EQ(timeText->text(), "8");
  runTo(moved + 9 * kSecond);
  EXPECT_TRUE(bossSwitchStarted());
}

TEST_F(Countdown, WithoutAStoredUpgradeTheAuthoredLengthIsShownAndNothingIsWritten) {
  buildLevel();
  buildTimer(30);
  activate();
  runFrames(1);
  EXPECT_EQ(timeText->text(), "30");
  EXPECT_FALSE(engine::Preferences::hasKey(PreferenceKeys::TimeUpgrade));
}

TEST_F(Countdown, TimeUpgradeAddsOneSecondToTheLabelAndTheStorePerCall) {
  buildLevel();
  buildTimer(10);
  activate();
  runFrames(1);
  timer->TimeUpgrade();
  EXPECT_EQ(timeText->text(), "11");
  EXPECT_EQ(engine::Preferences::getInt(PreferenceKeys::TimeUpgrade), 11);
  timer->TimeUpgrade();
  EXPECT_EQ(timeText->text(), "12");
  EXPECT_EQ(engine::Preferences::getInt(PreferenceKeys::TimeUpgrade), 12);

  firstMove();
  runFrames(1);
  const std::uint64_t moved = frame();
  EXPECT_EQ(timeText->text(), "11");
  runTo(moved + 12 * kSecond - 1);
  EXPECT_FALSE(bossSwitchStarted());
  runTo(moved + 12 * kSecond);
  EXPECT_TRUE(bossSwitchStarted());
}

TEST_F(Countdown, WarningTweenPlaysWhenTheLabelTurnsToFiveAndIsKilledAtZero) {
  const std::uint64_t moved = startWith(8);  // 7 at the move, 5 two seconds later
  runTo(moved + 2 * kSecond - 1);
  EXPECT_EQ(timeText->text(), "6");
  EXPECT_FALSE(tweenPlaying());
  runTo(moved + 2 * kSecond);
  EXPECT_EQ(timeText->text(), "5");
  EXPECT_TRUE(tweenPlaying());
  runTo(moved + 8 * kSecond - 1);
  EXPECT_TRUE(tweenPlaying());
  runTo(moved + 8 * kSecond);
  EXPECT_FALSE(warningTween->hasTween());
  EXPECT_FALSE(tweenPlaying());
}

TEST_F(Countdown, WarningTweenPlaysAtTheFirstMoveWithSixSeconds) {
  startWith(6);
  EXPECT_EQ(timeText->text(), "5");
  EXPECT_TRUE(tweenPlaying());
}

TEST_F(Countdown, WarningTweenNeverPlaysWithFiveSeconds) {
  const std::uint64_t moved = startWith(5);  // the first decrement already gives 4
  EXPECT_TRUE(warningTween->hasTween());
  bool played = tweenPlaying();
  while (frame() < moved + 5 * kSecond) {
    runFrames(1);
    played = played || tweenPlaying();
  }
  EXPECT_TRUE(bossSwitchStarted());
  EXPECT_FALSE(played);
}

// The ease runs over the count left after the first decrement, so the colour arrives as the label shows 0.
TEST_F(Countdown, BackgroundReachesTheWarningColourWhenTheLabelShowsZero) {
  const std::uint64_t moved = startWith(5);  // eases over 4 s
  const engine::Color start{1.0f, 1.0f, 1.0f, 1.0f};
  runTo(moved + 2 * kSecond);
  const engine::Color half = timerBg->color();
  EXPECT_NEAR(half.g, (start.g + kWarningColor.g) / 2.0f, 0.01f);
  EXPECT_NEAR(half.b, (start.b + kWarningColor.b) / 2.0f, 0.01f);
  // 256 steps of 1/256 from the move's frame; the exact end is written on the frame after the last step.
  runTo(moved + 4 * kSecond);
  EXPECT_EQ(timeText->text(), "0");
  EXPECT_EQ(timerBg->color(), kWarningColor);
}

TEST_F(Countdown, LengthOneSetsTheWarningColourAtOnce) {
  startWith(1);
  EXPECT_EQ(timeText->text(), "0");
  const engine::Color now = timerBg->color();
  EXPECT_NEAR(now.r, kWarningColor.r, 1e-6f);
  EXPECT_NEAR(now.g, kWarningColor.g, 1e-6f);
  EXPECT_NEAR(now.b, kWarningColor.b, 1e-6f);
}

}  // namespace
}  // namespace progressiontest
