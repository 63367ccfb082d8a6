// ScoreManager: the persisted money total and its label.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/preferences.hpp"
#include "game/progression/ScoreManager.hpp"
#include "spine_fixture.hpp"

namespace {

using engine::Preferences;

class MoneyCounter : public spinetest::SpineTest {
 protected:
  ScoreManager& spawn() {
    ScoreManager& score = world.createObject("Score").addComponent<ScoreManager>();
    score.scoreText = [this](const std::string& text) { label = text; };
    return score;
  }
  std::string label = "unset";
};

TEST_F(MoneyCounter, FirstLaunchShowsZeroAndWritesNothingUntilMoneyIsAdded) {
  ScoreManager& score = spawn();
  runFrames(1);
  EXPECT_EQ(score.totalMoney, 0);
  EXPECT_EQ(label, "0");
  EXPECT_FALSE(Preferences::hasKey("TotalMoney"));
  score.AddMoney(1);
  EXPECT_EQ(Preferences::getInt("TotalMoney"), 1);
  EXPECT_EQ(label, "1");
}

TEST_F(MoneyCounter, TheStoredTotalIsReadBeforeTheFirstFrameAndSpendingDownToZeroStoresZero) {
  Preferences::setInt("TotalMoney", 5);
  ScoreManager& score = spawn();
  runFrames(1);
  EXPECT_EQ(label, "5");
  score.AddMoney(-5);
  EXPECT_EQ(score.totalMoney, 0);
  EXPECT_TRUE(Preferences::hasKey("TotalMoney"));
  EXPECT_EQ(Preferences::getInt("TotalMoney", -1), 0);
  EXPECT_EQ(label, "0");
  score.AddMoney(-3);  // no clamp: buyers check first
  EXPECT_EQ(label, "-3");
}

}  // namespace
