// ScoreManager: the persisted money total and its label.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/preferences.hpp"
#include "engine/ui/text.hpp"
#include "game/progression/ScoreManager.hpp"
#include "spine_fixture.hpp"

namespace {

using engine::Preferences;

// Builds a score manager with a real text label, so tests can compare the total in memory, the
// stored preference and the text on screen.
class MoneyCounter : public spinetest::SpineTest {
 protected:
  ScoreManager& spawn() {
    ScoreManager& score = world.createObject("Score").addComponent<ScoreManager>();
    text = &world.createObject("MoneyLabel").addComponent<engine::ui::Text>();
    // A starting text that the manager would never write, so a later 0 proves that the label was
    // really refreshed.
    text->setText("unset");
    // The label is linked after the component has been added, so it is in place by the first
    // frame, when the tests expect it to be filled in.
    score.scoreText = text;
    return score;
  }
  std::string label() const { return text->text(); }
  // Null until spawn() runs, so label() may be called only after it.
  engine::ui::Text* text = nullptr;
};

TEST_F(MoneyCounter, FirstLaunchShowsZeroAndWritesNothingUntilMoneyIsAdded) {
  ScoreManager& score = spawn();
  runFrames(1);
  EXPECT_EQ(score.totalMoney, 0);
  EXPECT_EQ(label(), "0");
  EXPECT_FALSE(Preferences::hasKey("TotalMoney"));
  score.AddMoney(1);
  EXPECT_EQ(Preferences::getInt("TotalMoney"), 1);
  EXPECT_EQ(label(), "1");
}

TEST_F(MoneyCounter, TheStoredTotalIsReadBeforeTheFirstFrameAndSpendingDownToZeroStoresZero) {
  // Must be stored before spawn(), since the manager reads the saved total as it starts.
  Preferences::setInt("TotalMoney", 5);
  ScoreManager& score = spawn();
  runFrames(1);
  EXPECT_EQ(label(), "5");
  score.AddMoney(-5);
  EXPECT_EQ(score.totalMoney, 0);
  EXPECT_TRUE(Preferences::hasKey("TotalMoney"));
  // The default of -1 tells a stored 0 from a missing key, which a default of 0 would hide.
  EXPECT_EQ(Preferences::getInt("TotalMoney", -1), 0);
  EXPECT_EQ(label(), "0");
  score.AddMoney(-3);  // no clamp: buyers check first
  EXPECT_EQ(label(), "-3");
}

}  // namespace

namespace {

// The manager still holds its reference when the label's object is destroyed. AddMoney must notice
// that, skip the text, and still update both the total and the preference.
TEST_F(MoneyCounter, AnUnsetOrDestroyedLabelIsSkippedWhileTheTotalIsStillKept) {
  ScoreManager& score = spawn();
  runFrames(1);
  world.destroyNow(&text->sceneObject());
  score.AddMoney(2);
  EXPECT_EQ(score.totalMoney, 2);
  EXPECT_EQ(Preferences::getInt("TotalMoney"), 2);
}

}  // namespace
