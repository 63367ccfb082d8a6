// The boss fight up to the tap: stored progress, the choice of boss and look, the switch to the arena and the
// placing of the gathered weapons, through the real frame loop with real physics.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "boss_fixture.hpp"

namespace bosstest {
namespace {

namespace Keys = PreferenceKeys;

// Takes the fight from scene load to the prompt and checks what is read, chosen and placed on the
// way. Preferences are written before load(), because the script reads them while the scene
// starts; the tests then look at its fields, the keys it stored and the arena's objects. Tests of
// the choice reload with restart() and compare one load with the one before. Tests of the switch
// call startSwitch(), which sets the mark, and step to frames just before or after a given moment.
// The seeded generator makes the draws repeatable.
class BossSetUp : public BossTest {
 protected:
  // The look sits on the boss's second child, so the arena must keep that order. Walking the
  // transforms also works while the boss is still hidden, which a search by path would not.
  Color bodyColorOf(SceneObject& boss) {
    return boss.transform().child(1)->sceneObject().getComponent<engine::SkinnedMeshRenderer>()->material().color();
  }
};

TEST_F(BossSetUp, FirstLaunchStoresLevelOneAndFullHealthAndUsesTheFirstBossAndLook) {
  Arena& a = load();
  BossModeScript& s = *a.script;
  EXPECT_EQ(s.lvl, 1);
  EXPECT_EQ(storedInt(Keys::Lvl), 1);
  EXPECT_EQ(s.bossTotaltHealh, 20.0f);
  EXPECT_EQ(s.bossCurrentHealh, 20.0f);
  EXPECT_EQ(storedFloat(Keys::BossHealth), 20.0f);
  EXPECT_EQ(s.damageMultiplier, 1.0f);
  // The multiplier falls back to 1 without being written, unlike the level and the health, which
  // are stored on first launch.
  EXPECT_FALSE(Preferences::hasKey(Keys::PowerUpgrade));
  EXPECT_EQ(s.boss.get(), a.bosses[0]);
  EXPECT_EQ(bodyColorOf(*a.bosses[0]), lookColor(0));
  // Level one does not draw, yet it still records its pair, so that a later load has something to
  // avoid.
  EXPECT_EQ(storedInt(Keys::LastBoss), 0);
  EXPECT_EQ(storedInt(Keys::LastMat), 0);
  EXPECT_EQ(s.playerStartPos, kCreatureStart);
  EXPECT_FALSE(a.bosses[0]->activeSelf()) << "the chosen boss shows only at the switch";
  EXPECT_EQ(logs.count("Boss fight: level 1 is being played"), 1) << "the level is written to the log, in words";
}

TEST_F(BossSetUp, StoredProgressIsReadBeforeTheFirstFrame) {
  Preferences::setInt(Keys::Lvl, 4);
  Preferences::setFloat(Keys::BossHealth, 31.25f);
  Preferences::setFloat(Keys::PowerUpgrade, 1.3f);
  Preferences::setInt(Keys::LastBoss, 1);
  Preferences::setInt(Keys::LastMat, 0);
  BossModeScript& s = *load().script;
  EXPECT_EQ(s.lvl, 4);
  // Exact comparison holds here: 31.25 has an exact binary form, and 1.3f is compared with the
  // same rounded constant.
  EXPECT_EQ(s.bossTotaltHealh, 31.25f);
  EXPECT_EQ(s.bossCurrentHealh, 31.25f);
  EXPECT_EQ(s.damageMultiplier, 1.3f);
  // Two of each: the draw that may not repeat leaves one choice.
  EXPECT_EQ(s.currentBossNumber, 0);
  EXPECT_EQ(s.currentMatNumber, 1);
  EXPECT_EQ(storedInt(Keys::LastBoss), 0);
  EXPECT_EQ(storedInt(Keys::LastMat), 1);
  EXPECT_EQ(bodyColorOf(*arena().bosses[0]), lookColor(1));
}

// The power bar's full mark is the number of weakest weapons that beat this boss, counted in the damage routine's
// single precision: 19 hits of 1 leave the bar at 0.05f, which does not win, so health 20 needs 20.
TEST_F(BossSetUp, ThePowerBarIsFullAtTheWeaponsThisBossNeeds) {
  // With health 25, 24 hits of 1 leave 1 / 25 = 0.04 of the bar, already under the 0.05 that does
  // not win. With 31.25 and hits of 1.3, 22 leave 2.65 (about 0.085) and 23 leave 1.35 (about
  // 0.043), so 23 are needed. A hit of 25 empties a bar of 20 at once.
  const struct {
    float health;
    float multiplier;
    int needed;
  } cases[] = {{20.0f, 1.0f, 20}, {25.0f, 1.0f, 24}, {31.25f, 1.3f, 23}, {20.0f, 25.0f, 1}};
  for (const auto& c : cases) {
    Preferences::setInt(Keys::Lvl, 2);
    Preferences::setFloat(Keys::BossHealth, c.health);
    Preferences::setFloat(Keys::PowerUpgrade, c.multiplier);
    // Each pass builds a new arena and loads it, so the script reads the preferences written just
    // above; setting them after this call would leave the old values in its fields.
    load();
    EXPECT_EQ(script().weaponsNeeded(), c.needed) << c.health << " x " << c.multiplier;
  }
}

// Index 0 is stored as the last boss and look, so a draw without repeats would have to give 1 or
// 2. No fight is won between the reloads, so the level stays at one and each pass meets the same
// case.
TEST_F(BossSetUp, LevelOneUsesTheFirstBossAndLookEvenWhenTheLastLoadDidToo) {
  Preferences::setInt(Keys::LastBoss, 0);
  Preferences::setInt(Keys::LastMat, 0);
  load(ArenaOptions{.bosses = 3, .looks = 3});
  for (int reload = 0; reload < 5; ++reload) {
    EXPECT_EQ(script().currentBossNumber, 0);
    EXPECT_EQ(script().currentMatNumber, 0);
    restart();
  }
}

TEST_F(BossSetUp, FromLevelTwoNoLoadRepeatsThePreviousLoadsBossOrLook) {
  Preferences::setInt(Keys::Lvl, 2);
  load(ArenaOptions{.bosses = 3, .looks = 3});
  std::set<int> bossesSeen, looksSeen;
  int previousBoss = script().currentBossNumber;
  int previousLook = script().currentMatNumber;
  for (int reload = 0; reload < 40; ++reload) {
    // The reload makes new scene objects, so the script and the arena are asked for again on each
    // pass rather than kept in references.
    restart();
    const int bossIndex = script().currentBossNumber;
    const int look = script().currentMatNumber;
    ASSERT_NE(bossIndex, previousBoss) << "reload " << reload;
    ASSERT_NE(look, previousLook) << "reload " << reload;
    EXPECT_EQ(script().boss.get(), arena().bosses[static_cast<std::size_t>(bossIndex)]);
    EXPECT_EQ(bodyColorOf(*arena().bosses[static_cast<std::size_t>(bossIndex)]), lookColor(look));
    bossesSeen.insert(bossIndex);
    looksSeen.insert(look);
    previousBoss = bossIndex;
    previousLook = look;
  }
  // Switching back and forth between two indices would also satisfy the no-repeat checks; the sets
  // show that all three bosses and all three looks come up.
  EXPECT_EQ(bossesSeen.size(), 3u);
  EXPECT_EQ(looksSeen.size(), 3u);
}

// The repeat has to be logged below error level, because TearDown fails a test on a logged error.
TEST_F(BossSetUp, ASingleBossOrLookFromLevelTwoOnIsShownAgainWithAWarning) {
  Preferences::setInt(Keys::Lvl, 3);
  Preferences::setInt(Keys::LastBoss, 0);
  Preferences::setInt(Keys::LastMat, 0);
  BossModeScript& s = *load(ArenaOptions{.bosses = 1, .looks = 1}).script;
  EXPECT_EQ(s.currentBossNumber, 0);
  EXPECT_EQ(s.currentMatNumber, 0);
  EXPECT_EQ(s.boss.get(), arena().bosses[0]);
  EXPECT_TRUE(logs.contains("only one boss"));
  EXPECT_TRUE(logs.contains("only one boss material"));
}

// From the end of the countdown: banner at 0, arena at 1.6 s, weapons at 3.6 s, prompt and bar at 5.6 s.
TEST_F(BossSetUp, TheSwitchFollowsItsTimetable) {
  // Two loot types in play give numberForLoot two entries, the size that gather() insists on.
  Preferences::setInt(Keys::HumanType, 2);
  Arena& a = load();
  gather({2, 1});
  a.creature->transform().setPosition(Vec3(6.0f, 1.0f, -3.0f));  // wherever the level took it
  a.controller->speed = 5.0f;

  startSwitch();
  // No frame has run since startSwitch(), so these checks show that the routine does its first
  // part at once, up to its first wait.
  EXPECT_TRUE(a.timeUp->activeSelf());
  EXPECT_EQ(a.controller->speed, 0.0f);
  EXPECT_FALSE(a.loot->lootUI[0]->activeSelf());
  EXPECT_FALSE(a.loot->lootUI[1]->activeSelf());

  // This call and runUntilAfter(1.6) end one frame apart, so the pair pins the change to a single
  // frame. The checks at 3.6 s and 5.6 s work the same way.
  runUntilBefore(1.6);
  EXPECT_TRUE(a.cam1->activeSelf());
  EXPECT_FALSE(a.cam2->activeSelf());
  runUntilAfter(1.6);
  EXPECT_FALSE(a.powerBar->activeSelf());
  EXPECT_FALSE(a.cam1->activeSelf());
  EXPECT_TRUE(a.cam2->activeSelf());
  EXPECT_FALSE(a.joyStick->activeSelf());
  // The creature was moved away above; otherwise this would hold even if the switch never put it
  // back.
  EXPECT_EQ(a.creature->transform().position(), kCreatureStart);
  EXPECT_TRUE(script().boss->activeSelf());
  ASSERT_EQ(script().bossPoints.size(), 1u) << "only the shown boss's points";
  EXPECT_EQ(script().bossPoints[0].get(), &script().boss->transform().child(2)->sceneObject());
  EXPECT_FALSE(a.timer->activeSelf());
  EXPECT_FALSE(a.humansRoot->activeSelf());
  EXPECT_TRUE(a.transition->activeSelf());
  EXPECT_TRUE(a.lootWalls->activeSelf());
  EXPECT_TRUE(script().loot1.empty());

  runUntilBefore(3.6);
  EXPECT_EQ(script().numberOfWeapons, 0);
  runUntilAfter(3.6);
  EXPECT_EQ(script().numberOfWeapons, 3);
  EXPECT_FALSE(a.clickButton->activeSelf());

  runUntilBefore(5.6);
  EXPECT_FALSE(a.clickButton->activeSelf());
  EXPECT_FALSE(a.bossBar->activeSelf());
  runUntilAfter(5.6);
  EXPECT_TRUE(a.clickButton->activeSelf());
  EXPECT_TRUE(a.bossBar->activeSelf());
  EXPECT_TRUE(a.tapToAttack->activeSelf());
  EXPECT_TRUE(a.loot->lootUI[0]->activeSelf());
  EXPECT_TRUE(a.loot->lootUI[1]->activeSelf());
  EXPECT_FALSE(a.loot->lootUI[2]->activeSelf()) << "a type not in play this level";
}

TEST_F(BossSetUp, WeaponsArePlacedPerKillInLootTypeOrderAndFallIntoTheArena) {
  Preferences::setInt(Keys::HumanType, 3);
  // Type 2's template is not tagged "Loot": placed and counted, never thrown.
  Arena& a = load(ArenaOptions{.lootTagged = {true, true, false}});
  // Two of type 0, none of type 1 and one of type 2, so children 0 and 1 of the host are type 0
  // and child 2 is the untagged type 2. The count is 3, while loot1 holds only the two that can be
  // thrown.
  gather({2, 0, 1});
  startSwitch();
  runUntilAfter(3.6);

  BossModeScript& s = script();
  EXPECT_EQ(s.numberOfWeapons, 3);
  ASSERT_EQ(s.loot1.size(), 2u);
  EXPECT_EQ(&s.numberOfloot(), &a.loot->numberForLoot) << "the counters' own list, not a copy";
  const Transform& host = s.transform();
  ASSERT_EQ(host.childCount(), 3);
  const char* expectedTags[] = {"Loot0", "Loot0", "Untagged"};
  for (int i = 0; i < 3; ++i) {
    SceneObject& weapon = host.child(i)->sceneObject();
    EXPECT_EQ(weapon.tag(), expectedTags[i]);
    EXPECT_EQ(weapon.layer(), 0);
    auto* body = weapon.getComponent<engine::Rigidbody>();
    EXPECT_EQ(body->mass, 100.0f);
    EXPECT_EQ(body->isKinematic, i == 2) << "only the thrown list is handed to gravity";
    // Read on the frame that placed the weapons, while they are still growing; the full 1.3 is
    // checked after three more seconds.
    EXPECT_LT(weapon.transform().localScale().x, 1.3f) << "pops up from zero";
  }
  EXPECT_EQ(s.loot1[0].get(), host.child(0));
  EXPECT_EQ(s.loot1[1].get(), host.child(1));

  runFrames(static_cast<int>(3.0f / kFrame));
  // A box at rest has its centre half its scaled edge above the floor. The tolerance of 0.1 below
  // leaves room for how the physics settles it.
  const float restingHeight = kGroundTop + 0.5f * kWeaponSize * 1.3f;
  for (const auto& weapon : s.loot1) {
    EXPECT_NEAR(weapon->localScale().x, 1.3f, 1e-5f);
    const Vec3 p = weapon->position();
    EXPECT_NEAR(p.y, restingHeight, 0.1f) << "lies on the arena floor";
    EXPECT_LT(std::hypot(p.x - kCreatureStart.x, p.z - kCreatureStart.z), 2.0f);
  }
}

// gather() is not called, so the counts stay as the load left them. The switch must still run to
// its prompt with no weapon to place.
TEST_F(BossSetUp, NothingGatheredPlacesNothing) {
  load();
  startSwitch();
  runUntilAfter(5.6);
  EXPECT_EQ(script().numberOfWeapons, 0);
  EXPECT_TRUE(script().loot1.empty());
  EXPECT_TRUE(arena().clickButton->activeSelf());
}

}  // namespace
}  // namespace bosstest
