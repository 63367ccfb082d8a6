// The attack routine: who is in range, how long a pass and its pause last, how humans pair with free legs, and
// the alien power that decides who can be killed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "creature_fixture.hpp"
#include "game/creature/PlayerAttack.hpp"

namespace {

using creaturetest::CreatureTest;
using engine::Vec3;

// Frames of 0.05 s: a place (0.25 s) is 5 frames and each second of pause 20.
constexpr float kAttackFrame = 0.05f;
constexpr int kTooStrong = 9;  // a human type (level) no power reached in these tests can kill

class Attack : public CreatureTest {
 protected:
  Attack() : CreatureTest(kAttackFrame) {
    buildLegsParent();
    buildBody();
  }

  // `count` legs in use (as LegsManager would set them), never stepping.
  void addLegs(int count) {
    for (int i = 0; i < count; ++i) {
      CharacterLegsScript& leg = buildLeg(Vec3(0, 0, 1), 4);
      leg.isActive = true;
      leg.minRandom = leg.maxRandom = 100.0f;
    }
  }
  void start(bool started = true) {
    controller->isStarted = started;
    activate();
    runFrames(1);  // the routine starts before this frame and waits one frame: the first pass is frame 2
  }

  // Runs frames and notes, for each human, the frame its strike began and the leg that struck it.
  void watch(int frames) {
    for (int f = 0; f < frames; ++f) {
      std::vector<bool> wasAttacking;
      for (auto* l : legs) wasAttacking.push_back(l->isLegAttacking);
      runFrames(1);
      for (std::size_t h = 0; h < humans.size(); ++h) {
        if (!humans[h]->isUnderAttack || struckAt.count(static_cast<int>(h))) continue;
        struckAt[static_cast<int>(h)] = world.frameCount();
        for (std::size_t l = 0; l < legs.size(); ++l) {
          if (legs[l]->isLegAttacking && !wasAttacking[l] &&
              foot(static_cast<int>(l)).position() == humans[h]->transform().position()) {
            struckBy[static_cast<int>(h)] = static_cast<int>(l);
          }
        }
      }
    }
  }
  bool struck(int human) const { return struckAt.count(human) > 0; }

  std::map<int, std::uint64_t> struckAt;
  std::map<int, int> struckBy;
};

TEST_F(Attack, BeforeTheFirstDragNoOneIsStruckAndTheScanRunsEveryFrame) {
  addLegs(3);
  for (int i = 0; i < 3; ++i) buildHuman(Vec3(1.0f + i, 0, 0));
  start(false);
  watch(40);
  EXPECT_TRUE(struckAt.empty());
  controller->isStarted = true;
  const std::uint64_t startedAt = world.frameCount();
  watch(12);
  // Three in range: no pause, so the very next frame's pass strikes, one place every 0.25 s.
  EXPECT_EQ(struckAt[0], startedAt + 1);
  EXPECT_EQ(struckAt[1], startedAt + 6);
  EXPECT_EQ(struckAt[2], startedAt + 11);
}

// A weak human, first in the hunt, walks into range just after the first pass has taken its list; it is struck
// at the start of the second pass, which shows how long the first pass and its pause lasted.
struct PassCase {
  const char* name;
  int strongInRange;
  int leaveDuringPass;     // strong humans that walk out of range before their place comes
  int expectedSecondPass;  // frame
};

class PassTiming : public Attack, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassTiming, APassTakesAQuarterSecondPerHumanStillInRangeThenPausesAWholeSecondPerFour) {
  const PassCase c = GetParam();
  addLegs(1);
  buildHuman(Vec3(30, 0, 0));  // the weak one, out of range for now
  for (int i = 0; i < c.strongInRange; ++i) buildHuman(Vec3(0, 0, 1.0f + 0.5f * i), kTooStrong);
  start();
  runFrames(1);  // frame 2: the first pass takes its lists
  ASSERT_EQ(world.frameCount(), 2u);
  human(0).transform().setPosition(Vec3(2, 0, 0));
  for (int i = 0; i < c.leaveDuringPass; ++i) {
    human(c.strongInRange - i).transform().setPosition(Vec3(0, 0, 50));  // the last places
  }
  watch(c.expectedSecondPass + 5);
  ASSERT_TRUE(struck(0));
  EXPECT_EQ(struckAt[0], static_cast<std::uint64_t>(c.expectedSecondPass));
  EXPECT_EQ(struckBy[0], 0);
  for (int i = 1; i <= c.strongInRange; ++i) EXPECT_FALSE(struck(i)) << "strong human " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, PassTiming,
    ::testing::Values(
        // 3 places of 5 frames, no pause (a 0 s wait is one frame).
        PassCase{"ThreeInRange", 3, 0, 2 + 15 + 1},
        // 4 places of 5 frames, then 1 s.
        PassCase{"FourInRange", 4, 0, 2 + 20 + 20},
        // One of the four left before its place: that place costs a frame, the pause still counts four.
        PassCase{"FourInRangeOneLeaves", 4, 1, 2 + 15 + 1 + 20},
        // 8 places, then 2 s.
        PassCase{"EightInRange", 8, 0, 2 + 40 + 40}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Attack, AHumanExactlyAtReachIsOutOfRange) {
  addLegs(2);
  buildHuman(Vec3(6.5f, 0, 0));
  buildHuman(Vec3(0, 0, -6.4999f));
  start();
  watch(40);
  EXPECT_FALSE(struck(0));
  EXPECT_TRUE(struck(1));
}

TEST_F(Attack, WithThreeFreeLegsFiveHumansInRangeAreStruckThreeNowAndTwoInALaterPass) {
  addLegs(3);
  for (int i = 0; i < 5; ++i) buildHuman(Vec3(1.0f * i, 0, 1));
  start();
  watch(26);  // frames 2 to 27: the first pass, 5 places
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(struck(i)) << i;
    EXPECT_EQ(struckAt[i], 2u + 5u * i);
    EXPECT_EQ(struckBy[i], i);  // human i by free leg i
  }
  EXPECT_FALSE(struck(3));
  EXPECT_FALSE(struck(4));

  // Pause of 1 s (five in range), then the second pass: only the two left are in range, and the legs are free
  // again (a strike holds its leg for 0.95 s).
  watch(40);
  EXPECT_EQ(struckAt[3], 47u);
  EXPECT_EQ(struckAt[4], 52u);
  EXPECT_EQ(struckBy[3], 0);
  EXPECT_EQ(struckBy[4], 1);
  // Each struck human left the hunt 1.35 s after its strike.
  EXPECT_FALSE(hunted(human(0)));
  EXPECT_FALSE(hunted(human(2)));
  EXPECT_TRUE(hunted(human(4)));
  EXPECT_FLOAT_EQ(attack->alienPower, 0.2f + 5 * 0.15f);
}

TEST_F(Attack, AHumanTooStrongLeavesItsLegIdleAndTheNextHumanPairsWithTheNextLeg) {
  addLegs(2);
  buildHuman(Vec3(1, 0, 0), 1);
  buildHuman(Vec3(2, 0, 0), 0);
  start();
  attack->alienPower = 0.35f;
  watch(15);
  EXPECT_FALSE(struck(0));
  ASSERT_TRUE(struck(1));
  EXPECT_EQ(struckBy[1], 1);
  EXPECT_FALSE(leg(0).isLegAttacking);
  EXPECT_TRUE(leg(1).isLegAttacking);
}

TEST_F(Attack, AKillEarlyInAPassCanMakeALaterHumanOfThatPassKillable) {
  addLegs(2);
  buildHuman(Vec3(1, 0, 0), 0);
  buildHuman(Vec3(2, 0, 0), 1);
  start();
  attack->alienPower = 0.9f;  // 0.9 + 0.15 > 1 after the first kill
  watch(8);
  EXPECT_EQ(struckAt[0], 2u);
  EXPECT_EQ(struckAt[1], 7u);
  EXPECT_EQ(struckBy[1], 1);
}

TEST_F(Attack, ALegStillStrikingIsNotFree) {
  addLegs(1);
  buildHuman(Vec3(1, 0, 0));
  buildHuman(Vec3(2, 0, 0));
  start();
  watch(19);  // frames 2 to 20: the leg holds human 0 until 0.95 s after frame 2
  EXPECT_TRUE(struck(0));
  EXPECT_FALSE(struck(1));
  watch(6);
  EXPECT_TRUE(struck(1));
  EXPECT_EQ(struckBy[1], 0);
}

// ---- The alien power ----

struct PowerCase {
  int kills;
  bool levelOne, levelTwo, levelThree;  // killable after that many kills
};

class AlienPower : public CreatureTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(AlienPower, SinglePrecisionSumsOpenEachLevelAtItsKill) {
  const PowerCase c = GetParam();
  buildLegsParent();
  buildBody();
  activate();
  runFrames(1);
  EXPECT_FLOAT_EQ(attack->alienPower, 0.2f);
  for (int i = 0; i < c.kills; ++i) attack->AddAlienPower();
  EXPECT_EQ(1.0f < attack->alienPower, c.levelOne) << attack->alienPower;
  EXPECT_EQ(2.0f < attack->alienPower, c.levelTwo) << attack->alienPower;
  EXPECT_EQ(3.0f < attack->alienPower, c.levelThree) << attack->alienPower;
}

INSTANTIATE_TEST_SUITE_P(Kills, AlienPower,
                         ::testing::Values(PowerCase{0, false, false, false}, PowerCase{5, false, false, false},
                                           PowerCase{6, true, false, false},   // 1.1
                                           PowerCase{12, true, false, false},  // just under 2
                                           PowerCase{13, true, true, false},   // 2.15
                                           PowerCase{18, true, true, false},   // 2.9
                                           PowerCase{19, true, true, true}),   // 3.05
                         [](const auto& param) { return std::to_string(param.param.kills) + "Kills"; });

TEST_F(CreatureTest, EachRiseOfThePowerTellsEveryHumanStillHunted) {
  buildLegsParent();
  buildBody();
  HumanScript& strong = buildHuman(Vec3(50, 0, 0), 1);
  strong.testmat1.color = engine::Color{1, 0, 0, 1};
  strong.testmat3.color = engine::Color{0, 0, 1, 1};
  activate();
  runFrames(1);
  auto& bodyRenderer = *strong.transform().child(1)->sceneObject().getComponent<engine::SkinnedMeshRenderer>();
  for (int kill = 1; kill <= 6; ++kill) {
    EXPECT_EQ(bodyRenderer.material().color(), (engine::Color{0, 0, 1, 1})) << "after " << kill - 1 << " kills";
    attack->AddAlienPower();
  }
  EXPECT_EQ(bodyRenderer.material().color(), (engine::Color{1, 0, 0, 1}));
}

}  // namespace
