// The fight after the tap and its one result: throws, lines, damage in single precision tested in double, the
// win and failure sequences, counters, rewards and the progress stored over levels.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "boss_fixture.hpp"

namespace bosstest {
namespace {

namespace Keys = PreferenceKeys;

class BossFight : public BossTest {
 protected:
  // Every change of the bar's fill until the fight is over, with whether the boss was beaten right after it.
  std::vector<std::pair<float, bool>> fillChangesUntilOver(double seconds = 30.0) {
    std::vector<std::pair<float, bool>> changes;
    float last = arena().barfill->fillAmount();
    const double end = now() + seconds;
    while (!script().isFightOver() && now() < end) {
      world.tick(kFrame);
      const float fill = arena().barfill->fillAmount();
      if (fill != last) changes.emplace_back(fill, script().isBossDead);
      last = fill;
    }
    return changes;
  }
  int money() const { return Preferences::getInt(Keys::TotalMoney, 0); }
  engine::anim::Animator& bossAnimator() { return *script().boss->getComponent<engine::anim::Animator>(); }
};

TEST_F(BossFight, LevelOneWithTwentyWeaponsIsWonByTheTwentiethAndNotTheNineteenth) {
  load();
  gather({20});
  switchAndTap();
  const auto changes = fillChangesUntilOver();

  ASSERT_EQ(changes.size(), 20u) << "each weapon deals 20 / 20 whatever its type";
  // The 19th leaves exactly the single-precision 0.05, which lies above the double 0.05.
  EXPECT_EQ(changes[18].first, 0.05f);
  EXPECT_GT(static_cast<double>(0.05f), 0.05);
  EXPECT_FALSE(changes[18].second);
  EXPECT_EQ(changes[19].first, 0.0f);
  EXPECT_TRUE(changes[19].second);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(failures, 0);
}

TEST_F(BossFight, AWinStoresTheProgressPaysAndStopsTheBoss) {
  Preferences::setInt(Keys::HumanType, 1);
  Arena& a = load(ArenaOptions{.maxHumanType = 3});
  gather({4});
  switchAndTap();
  runFrames(2);
  EXPECT_TRUE(bossAnimator().getBool("CanWalk"));
  EXPECT_EQ(bossAnimator().currentStateName(), "BossWalk");
  ASSERT_TRUE(runUntilOver());

  EXPECT_TRUE(script().isBossDead);
  EXPECT_EQ(storedInt(Keys::Lvl), 2);
  EXPECT_EQ(storedFloat(Keys::BossHealth), 20.0f) << "level 1 keeps the boss's health";
  EXPECT_EQ(storedInt(Keys::HumanType), 2) << "one more type after an odd level";
  EXPECT_TRUE(a.levelCompScreen->activeSelf()) << "the screen is shown when the fight ends (its content pops later)";
  EXPECT_FALSE(a.levelFailedScreen->activeSelf());
  EXPECT_FALSE(a.loot->lootUI[0]->activeSelf());
  // The bar runs down to nothing and goes once the boss is on its way down.
  EXPECT_TRUE(a.bossBar->activeSelf());
  runFrames(static_cast<int>((BossModeScript::kBarEmptyTime + BossModeScript::kKnockoutHitStop) / kFrame) + 2);
  EXPECT_EQ(a.barfill->fillAmount(), 0.0f);
  runFrames(static_cast<int>(BossModeScript::kBarLinger / kFrame) + 2);
  EXPECT_FALSE(a.bossBar->activeSelf());
  const int reward = money();
  EXPECT_GE(reward, 20);
  EXPECT_LE(reward, 49);
  EXPECT_EQ(a.rewardValue->text(), "x " + std::to_string(reward));
  EXPECT_EQ(GameManager::Instance()->GameState(), GameStates::GameComplete);

  const Vec3 stopped = script().boss->transform().position();
  runFrames(static_cast<int>(25.0f / kFrame));
  EXPECT_EQ(script().boss->transform().position(), stopped) << "the walk was stopped, its arrival never fails";
  EXPECT_FALSE(bossAnimator().getBool("CanWalk"));
  script().LevelFailed();  // as a late arrival would
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(money(), reward);
  EXPECT_FALSE(a.levelFailedScreen->activeSelf());
}

TEST_F(BossFight, AfterAnEarlyWinTheRemainingWeaponsAreNotThrownAndAreClearedAway) {
  Preferences::setInt(Keys::Lvl, 2);
  Preferences::setFloat(Keys::PowerUpgrade, 25.0f);  // the first weapon's damage beats the boss
  load();
  gather({10});
  switchAndTap();
  ASSERT_TRUE(runUntilOver());
  EXPECT_TRUE(script().isBossDead);
  // A throw every 20 frames from frame 14 (13 for the grab, 7 after the fling); the first damage lands at frame
  // 142: seven weapons were flung by then, and the eighth's line was already out, so it still goes.
  EXPECT_EQ(thrownCount(), 7);
  for (std::size_t i = 8; i < script().loot1.size(); ++i) {
    EXPECT_TRUE(script().loot1[i]->sceneObject().activeSelf()) << "weapon " << i << " still lies there at the win";
  }
  runFrames(static_cast<int>(10.0f / kFrame));
  EXPECT_EQ(thrownCount(), 8);
  // Weapons never thrown do not lie about the arena behind the result screen.
  for (std::size_t i = 8; i < script().loot1.size(); ++i) {
    EXPECT_FALSE(script().loot1[i]->sceneObject().activeSelf()) << "weapon " << i;
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(storedInt(Keys::Lvl), 3);
  EXPECT_EQ(storedFloat(Keys::BossHealth), 25.0f) << "from level 2 on the boss gets a quarter tougher";
}

// The boss arrives at 20 s while weapons are still being thrown; damage already on its way would then beat the
// boss, and the end of the attack routine fails the level again: neither counts.
TEST_F(BossFight, WhenTheBossArrivesFirstTheLevelFailsOnceAndLaterDamageChangesNothing) {
  Preferences::setInt(Keys::Lvl, 2);
  Preferences::setFloat(Keys::BossHealth, 66.5f);  // 64 hits of 1 would win; 57 land before the walk ends
  Arena& a = load();
  gather({80});
  switchAndTap();
  ASSERT_TRUE(runUntilOver());
  EXPECT_FALSE(script().isBossDead);
  EXPECT_NEAR(sinceMark(), 20.0, 0.1) << "the walk's end";
  const int thrownAtFailure = thrownCount();
  EXPECT_LT(thrownAtFailure, 80);

  runFrames(static_cast<int>(30.0f / kFrame));
  script().LevelFailed();  // a second call of the failure sequence, from anywhere, does nothing
  EXPECT_LE(static_cast<double>(a.barfill->fillAmount()), 0.05) << "pending damage still drains the bar";
  EXPECT_FALSE(script().isBossDead);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(money(), 10);
  EXPECT_EQ(a.rewardValueFail->text(), "x 10");
  // A weapon whose line was already out when the boss arrived is still flung; none after it.
  EXPECT_LE(thrownCount(), thrownAtFailure + 1);
  EXPECT_FALSE(a.levelCompScreen->activeSelf());
  EXPECT_EQ(storedInt(Keys::Lvl), 2);
  EXPECT_EQ(storedFloat(Keys::BossHealth), 66.5f);
  EXPECT_EQ(GameManager::Instance()->GameState(), GameStates::GameOver);
}

struct RunOutCase {
  const char* name;
  int weapons;
  // Frames after the tap: one to start, 13 (0.2 s) + 7 (0.1 s) per weapon, then 128 (2 s).
  std::uint64_t failsAtFrame;
};

class BossRunsOut : public BossFight, public ::testing::WithParamInterface<RunOutCase> {};

TEST_P(BossRunsOut, TheLevelFailsTwoSecondsAfterTheLastThrowThenTheBossJumpsAndTheSplashShows) {
  Preferences::setInt(Keys::Lvl, 2);
  Preferences::setInt(Keys::HumanType, 1);
  Arena& a = load();
  gather({GetParam().weapons});
  switchAndTap();
  const std::uint64_t tapFrame = world.frameCount();
  ASSERT_TRUE(runUntilOver());
  EXPECT_EQ(world.frameCount() - tapFrame, GetParam().failsAtFrame);

  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(a.levelFailedScreen->activeSelf());
  EXPECT_EQ(a.rewardValueFail->text(), "x 10");
  EXPECT_EQ(money(), 10);
  EXPECT_FALSE(a.loot->lootUI[0]->activeSelf());
  runFrames(1);
  EXPECT_EQ(bossAnimator().currentStateName(), "Jump");
  EXPECT_FALSE(a.splash->activeSelf());

  const Vec3 creature = a.creature->transform().position();
  runFrames(static_cast<int>(2.2f / kFrame));
  const Vec3 jumpedTo = script().boss->transform().position();
  EXPECT_NEAR(jumpedTo.x, kBossStart.x + 4.0f, 1e-4f);
  EXPECT_NEAR(jumpedTo.z, creature.z + 1.5f, 1e-4f);
  EXPECT_TRUE(a.splash->activeSelf());
  for (SceneObject* leg : a.legs) EXPECT_FALSE(leg->activeSelf());
  SceneObject* blood = world.find("Blood(Clone)");
  ASSERT_NE(blood, nullptr);
  EXPECT_EQ(blood->transform().position(), creature + Vec3(0.0f, -2.0f, 0.0f));

  runFrames(static_cast<int>(20.0f / kFrame));
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(money(), 10);
  EXPECT_EQ(storedInt(Keys::Lvl), 2) << "a failure changes no progress";
  EXPECT_EQ(storedFloat(Keys::BossHealth), 20.0f);
  EXPECT_EQ(storedInt(Keys::HumanType), 1);
}

INSTANTIATE_TEST_SUITE_P(Weapons, BossRunsOut,
                         ::testing::Values(RunOutCase{"NoWeaponGathered", 0, 1 + 128},
                                           RunOutCase{"ThreeWeaponsTooWeak", 3, 1 + 3 * 20 + 128}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BossFight, TheTapStartsOneFightAndTheTapAreaStopsTakingTaps) {
  Arena& a = load();
  gather({4});
  switchAndTap();
  EXPECT_FALSE(a.clickButton->activeSelf());
  EXPECT_FALSE(a.lootWalls->activeSelf());
  EXPECT_FALSE(a.tapToAttack->activeSelf());
  EXPECT_TRUE(script().hasFightStarted());
  script().ClickToStartTheFight();
  ASSERT_TRUE(runUntilOver());
  runFrames(static_cast<int>(5.0f / kFrame));
  EXPECT_EQ(a.loot->numberForLoot[0], 0) << "each weapon counted down once";
  EXPECT_EQ(script().bossCurrentHealh, 0.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(BossFight, ThrowCountersSkipAnEmptyLootType) {
  Preferences::setInt(Keys::Lvl, 2);
  Preferences::setInt(Keys::HumanType, 3);
  Preferences::setFloat(Keys::BossHealth, 100.0f);
  Arena& a = load();
  gather({2, 0, 3});
  switchAndTap();
  std::vector<std::vector<int>> counts;
  while (!script().isFightOver()) {
    world.tick(kFrame);
    if (a.loot->numberForLoot != (counts.empty() ? std::vector<int>{2, 0, 3} : counts.back())) {
      counts.push_back(a.loot->numberForLoot);
    }
  }
  const std::vector<std::vector<int>> expected = {{1, 0, 3}, {0, 0, 3}, {0, 0, 2}, {0, 0, 1}, {0, 0, 0}};
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(script().numberChecker, 2);
  // The damage argument is taken at the throw, before the fling moves the counter on: the first weapon of the
  // third type still hits with the first type's 1, the next two with 3.
  EXPECT_EQ(script().bossCurrentHealh, 100.0f - (1.0f + 1.0f + 1.0f + 3.0f + 3.0f));
}

TEST_F(BossFight, EachThrowsLineReachesOutFollowsFiveTimesAndEndsSwitchedOff) {
  load();
  gather({3});
  switchAndTap();
  struct Seen {
    engine::LineRenderer* line;
    std::uint64_t created;
    std::uint64_t switchedOff = 0;
  };
  std::vector<Seen> lines;
  std::vector<Vec3> flightPeaks(3, Vec3(-1e9f));
  for (int frame = 0; frame < static_cast<int>(6.0f / kFrame); ++frame) {
    world.tick(kFrame);
    for (engine::LineRenderer* line : world.findObjectsOfType<engine::LineRenderer>(true)) {
      bool known = false;
      for (Seen& seen : lines) {
        if (seen.line != line) continue;
        known = true;
        if (!line->enabled() && seen.switchedOff == 0) seen.switchedOff = world.frameCount();
      }
      if (!known) lines.push_back(Seen{line, world.frameCount()});
    }
    for (std::size_t i = 0; i < 3; ++i) {
      const Vec3 p = script().loot1[i]->position();
      if (p.y > flightPeaks[i].y) flightPeaks[i] = p;
    }
  }
  ASSERT_EQ(lines.size(), 3u);
  for (const Seen& seen : lines) {
    EXPECT_EQ(seen.line->getPosition(0), arena().creature->transform().position());
    // Out: 13 frames of 1/64 s reach 0.2 s; one frame's wait; five follows of 4 frames (0.2 - 4 x 0.05 leaves a
    // positive rest in single precision, so a fifth); 7 frames for 0.1 s; back in 26 frame times, the first
    // frame counted twice. Four follows would make it 61.
    EXPECT_EQ(seen.switchedOff - seen.created, 65u);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_GE(flightPeaks[i].y, 9.0f) << "weapon " << i << " arcs up towards its first way point";
    EXPECT_FALSE(script().loot1[i]->sceneObject().activeSelf()) << "weapon " << i << " ends hidden";
  }
}

TEST_F(BossFight, UpgradeDamageAddsATenthAndStoresIt) {
  Preferences::setFloat(Keys::PowerUpgrade, 1.5f);
  load();
  script().UpgradeDamage();
  EXPECT_EQ(script().damageMultiplier, 1.5f + 0.1f);
  EXPECT_EQ(storedFloat(Keys::PowerUpgrade), 1.5f + 0.1f);
  script().UpgradeDamage();
  EXPECT_EQ(storedFloat(Keys::PowerUpgrade), 1.5f + 0.1f + 0.1f);
}

// Six levels won in a row, each a reload of the scene: the health read at each load, the human types stored
// after each win (rising after odd levels only, up to 3), the boss never the same twice from level 2 on.
TEST_F(BossFight, WinningEveryLevelRaisesTheBossAndTheHumanTypesOverTheLevels) {
  Preferences::setFloat(Keys::PowerUpgrade, 20.0f);
  load(ArenaOptions{.bosses = 3, .maxHumanType = 3});
  const float expectedHealth[] = {20.0f, 20.0f, 25.0f, 31.25f, 39.0625f, 48.828125f};
  const int expectedTypes[] = {2, 2, 3, 3, 3, 3};
  int previousBoss = -1;
  int paid = 0;
  for (int level = 1; level <= 6; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(script().lvl, level);
    EXPECT_EQ(script().bossTotaltHealh, expectedHealth[level - 1]);
    if (level >= 2) {
      EXPECT_NE(script().currentBossNumber, previousBoss);
    }
    previousBoss = script().currentBossNumber;

    std::vector<int> counts(arena().loot->numberForLoot.size(), 0);
    counts[0] = 4;
    gather(counts);
    switchAndTap();
    ASSERT_TRUE(runUntilOver());
    ASSERT_TRUE(script().isBossDead);
    EXPECT_EQ(storedInt(Keys::HumanType), expectedTypes[level - 1]);
    const int reward = money() - paid;
    EXPECT_GE(reward, 20);
    EXPECT_LE(reward, 49);
    paid = money();
    restart();
    EXPECT_EQ(arena().humans->maxHumanType, expectedTypes[level - 1]);
  }
  EXPECT_EQ(storedFloat(Keys::BossHealth), 61.03515625f);
  EXPECT_EQ(completions, 6);
  EXPECT_EQ(failures, 0);
}

TEST_F(BossFight, RestartAfterAFailurePlaysTheSameLevelAgain) {
  Preferences::setInt(Keys::Lvl, 3);
  load();
  gather({0});
  switchAndTap();
  ASSERT_TRUE(runUntilOver());
  restart();
  EXPECT_EQ(script().lvl, 3);
  EXPECT_FALSE(script().isFightOver());
  EXPECT_FALSE(script().hasFightStarted());
  EXPECT_EQ(script().numberOfWeapons, 0);
}

}  // namespace
}  // namespace bosstest
