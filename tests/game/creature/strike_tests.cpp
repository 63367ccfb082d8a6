// A leg's strike: the timetable of a killing strike, and what a strike that does not kill leaves alone.
#include <gtest/gtest.h>

#include "creature_fixture.hpp"
#include "engine/prefs/preferences.hpp"

namespace {

using creaturetest::CreatureTest;
using engine::Transform;
using engine::Vec3;

// Frames of 0.05 s: every wait of the timetable (0.2, 0.35, 0.4, 0.4 s) and the shrink delay (0.7 s) is a whole
// number of frames, so each step lands on the frame of its nominal time.
constexpr float kStrikeFrame = 0.05f;

class Strike : public CreatureTest {
 protected:
  Strike() : CreatureTest(kStrikeFrame) {
    buildLegsParent();
    buildBody();
    CharacterLegsScript& built = buildLeg(Vec3(0, 0, 1), 6);
    built.minRandom = built.maxRandom = 100.0f;  // no steps unless a test asks
    buildLootAndMoney();
    buildHuman(Vec3(3, 0, 0));
    activate();
    runFrames(2);
  }

  // Starts the strike on the body's attack component, as the attack routine does.
  void strike(bool isKillable) {
    Transform& victim = human(0).transform();
    attack->startRoutine(leg(0).LegAttack(victim.position(), &victim, isKillable));
    started_ = world.frameCount();
  }
  // Runs until `seconds` after the strike began (a whole number of frames).
  void at(double seconds) {
    const auto frame = started_ + static_cast<std::uint64_t>(seconds / kStrikeFrame + 0.5);
    while (world.frameCount() < frame) runFrames(1);
  }
  Vec3 humanScale() { return human(0).transform().localScale(); }
  int lootCount() { return loot->numberForLoot.at(0); }
  int storedMoney() { return engine::Preferences::getInt("TotalMoney"); }

 private:
  std::uint64_t started_ = 0;
};

TEST_F(Strike, AKillingStrikeFollowsItsTimetable) {
  strike(true);
  // 0 s: the foot is on the human at once, and the human's kill routine has begun on the leg.
  EXPECT_TRUE(leg(0).isLegAttacking);
  EXPECT_EQ(foot(0).position(), Vec3(3, 0, 0));
  EXPECT_TRUE(human(0).isUnderAttack);
  EXPECT_TRUE(human(0).isKilled);

  body->transform().setPosition(Vec3(0, 0, -2));  // the body walks on during the strike
  at(0.50);
  EXPECT_EQ(foot(0).position(), Vec3(3, 0, 0));
  EXPECT_EQ(lootCount(), 0);
  EXPECT_EQ(storedMoney(), 0);

  // 0.55 s: the carry to where the body is now begins; loot and money are counted as it begins.
  at(0.55);
  EXPECT_EQ(lootCount(), 1);
  EXPECT_EQ(storedMoney(), 1);
  EXPECT_NE(foot(0).position(), Vec3(3, 0, 0));
  body->transform().setPosition(Vec3(8, 0, 8));  // later moves do not change where the carry goes

  // 0.9 s: the human shrinks to nothing (set up at 0.2 s with a 0.7 s delay).
  at(0.85);
  EXPECT_EQ(humanScale(), Vec3(1.0f));
  EXPECT_TRUE(leg(0).isLegAttacking);
  at(0.90);
  EXPECT_EQ(humanScale(), Vec3(0.0f));

  // 0.95 s: the leg is free again, and foot and human have arrived where the body was at 0.55 s.
  at(0.95);
  EXPECT_FALSE(leg(0).isLegAttacking);
  at(1.0);
  EXPECT_NEAR(glm::length(foot(0).position() - Vec3(0, 0, -2)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(human(0).transform().position() - Vec3(0, 0, -2)), 0.0f, 1e-5f);

  // 1.35 s: the human leaves the hunt.
  at(1.30);
  EXPECT_TRUE(hunted(human(0)));
  at(1.35);
  EXPECT_FALSE(hunted(human(0)));
  EXPECT_EQ(lootCount(), 1);
  EXPECT_EQ(storedMoney(), 1);
}

TEST_F(Strike, AStrikeThatDoesNotKillOnlyMovesTheFoot) {
  strike(false);
  EXPECT_TRUE(leg(0).isLegAttacking);
  EXPECT_EQ(foot(0).position(), Vec3(3, 0, 0));
  at(2.0);
  EXPECT_FALSE(human(0).isUnderAttack);
  EXPECT_FALSE(human(0).isKilled);
  EXPECT_EQ(humanScale(), Vec3(1.0f));
  EXPECT_EQ(human(0).transform().position(), Vec3(3, 0, 0));
  EXPECT_EQ(lootCount(), 0);
  EXPECT_FALSE(engine::Preferences::hasKey("TotalMoney"));
  EXPECT_TRUE(hunted(human(0)));
  EXPECT_FALSE(leg(0).isLegAttacking);
  EXPECT_NEAR(glm::length(foot(0).position() - body->transform().position()), 0.0f, 1e-5f);
}

TEST_F(Strike, AStrikingLegDoesNotStepAndStepsOnTheFirstFrameAfterItIsFree) {
  leg(0).minRandom = leg(0).maxRandom = 1.0f;
  strike(true);
  placeAnchor(0, Vec3(20, 0, 20));  // the body has walked far away
  at(0.95);
  EXPECT_TRUE(leg(0).canMoveLeg);
  EXPECT_FALSE(leg(0).isLegAttacking);
  at(1.0);
  EXPECT_FALSE(leg(0).canMoveLeg);  // stepping
}

TEST_F(Strike, AStrikeMayBeginDuringAStep) {
  leg(0).minRandom = leg(0).maxRandom = 1.0f;
  placeAnchor(0, Vec3(0, 0, -5));
  runFrames(1);
  ASSERT_FALSE(leg(0).canMoveLeg);
  strike(true);
  EXPECT_TRUE(leg(0).isLegAttacking);
  EXPECT_TRUE(human(0).isUnderAttack);
}

}  // namespace
