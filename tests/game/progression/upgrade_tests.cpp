// The upgrade panel: prices FREE, 5, 10, ..., levels "+1", "+2", ..., the six keys, the refusal when the money is
// one short (nothing changes; the card greys, shakes and the refusal sound plays), and the panel hiding itself at
// the first move.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/math/vector.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/progression/UpgradeScript.hpp"
#include "progression_fixture.hpp"

namespace progressiontest {
namespace {

using engine::Preferences;

class UpgradePanel : public ProgressionTest {
 protected:
  // The level, a 10-second countdown, the money total and the panel, switched on with `money` stored.
  void build(int money) {
    Preferences::setInt(PreferenceKeys::TotalMoney, money);
    buildLevel();
    buildTimer(10);
    score = &object("Score").addComponent<ScoreManager>();
    panel = &makePanel();
    activate();
    runFrames(1);
  }

  UpgradeScript& makePanel() {
    engine::SceneObject& panelObject = object("UpgradePanel");
    auto label = [&](const char* name) { return &object(name, &panelObject).addComponent<engine::ui::Text>(); };
    UpgradeScript& made = panelObject.addComponent<UpgradeScript>();
    made.timeLvlText = label("TimeLvl");
    made.legsLvlText = label("LegsLvl");
    made.powerLvlText = label("PowerLvl");
    made.timeCostText = label("TimeCost");
    made.legsCostText = label("LegsCost");
    made.powerCostText = label("PowerCost");
    made.timer = timer;
    return made;
  }

  ScoreManager* score = nullptr;
  UpgradeScript* panel = nullptr;
};

// One row per upgrade: the button's action, its labels and keys, and what its effect changes.
struct Upgrade {
  const char* name;
  void (UpgradeScript::*buy)();
  engine::Ref<engine::ui::Text> UpgradeScript::*levelLabel;
  engine::Ref<engine::ui::Text> UpgradeScript::*costLabel;
  std::string_view levelKey;
  std::string_view costKey;
  std::string_view effectKey;  // where the effect persists itself
};

const Upgrade kUpgrades[] = {
    {"Time", &UpgradeScript::TimeUpgrade, &UpgradeScript::timeLvlText, &UpgradeScript::timeCostText,
     PreferenceKeys::TimeLvl, PreferenceKeys::TimeCost, PreferenceKeys::TimeUpgrade},
    {"Legs", &UpgradeScript::LegsUpgrade, &UpgradeScript::legsLvlText, &UpgradeScript::legsCostText,
     PreferenceKeys::SpeedLvl, PreferenceKeys::LegsCost, PreferenceKeys::SpeedUpgrade},
    {"Power", &UpgradeScript::PowerUpgrade, &UpgradeScript::powerLvlText, &UpgradeScript::powerCostText,
     PreferenceKeys::PowerLvl, PreferenceKeys::PowerCost, PreferenceKeys::PowerUpgrade},
};

void PrintTo(const Upgrade& row, std::ostream* out) { *out << row.name; }

class EachUpgrade : public UpgradePanel, public ::testing::WithParamInterface<Upgrade> {
 protected:
  // std::invoke rather than `panel->*`: g++ 12's vptr check misfires on `member->*` inside a fixture method.
  void buy() { std::invoke(GetParam().buy, *panel); }
  std::string levelText() const { return std::invoke(GetParam().levelLabel, *panel)->text(); }
  std::string costText() const { return std::invoke(GetParam().costLabel, *panel)->text(); }
};

TEST_F(UpgradePanel, FirstLaunchShowsEveryPriceFreeAndEveryLevelPlusOne) {
  build(0);
  for (const Upgrade& upgrade : kUpgrades) {
    EXPECT_EQ((panel->*upgrade.costLabel)->text(), "FREE") << upgrade.name;
    EXPECT_EQ((panel->*upgrade.levelLabel)->text(), "+1") << upgrade.name;
  }
}

TEST_P(EachUpgrade, PricesRunFreeFiveTenAndLevelsCountUp) {
  build(15);
  const struct {
    int moneyAfter;
    const char* cost;
    const char* level;
  } purchases[] = {{15, "5", "+2"}, {10, "10", "+3"}, {0, "15", "+4"}};
  for (const auto& expected : purchases) {
    buy();
    EXPECT_EQ(score->totalMoney, expected.moneyAfter);
    EXPECT_EQ(costText(), expected.cost);
    EXPECT_EQ(levelText(), expected.level);
  }
  EXPECT_EQ(Preferences::getInt(GetParam().costKey), 15);
  EXPECT_EQ(Preferences::getFloat(GetParam().levelKey), 4.0f);
  EXPECT_EQ(Preferences::getInt(PreferenceKeys::TotalMoney), 0);
  EXPECT_TRUE(Preferences::hasKey(GetParam().effectKey));
}

TEST_P(EachUpgrade, OneShortOfThePriceChangesNothingAndWarnsOfNothing) {
  Preferences::setInt(GetParam().costKey, 10);
  Preferences::setFloat(GetParam().levelKey, 3.0f);
  build(9);
  ASSERT_EQ(costText(), "10");
  const float speed = creature->speed;
  const float damage = bossMode->damageMultiplier;
  const int length = timer->timeNumb;
  logs.clear();

  buy();

  EXPECT_EQ(score->totalMoney, 9);
  EXPECT_EQ(Preferences::getInt(PreferenceKeys::TotalMoney), 9);
  EXPECT_EQ(costText(), "10");
  EXPECT_EQ(levelText(), "+3");
  EXPECT_EQ(Preferences::getInt(GetParam().costKey), 10);
  EXPECT_EQ(Preferences::getFloat(GetParam().levelKey), 3.0f);
  EXPECT_FALSE(Preferences::hasKey(GetParam().effectKey));
  EXPECT_EQ(creature->speed, speed);
  EXPECT_EQ(bossMode->damageMultiplier, damage);
  EXPECT_EQ(timer->timeNumb, length);
  // The refusal is the player's feedback (a shake, a sound), not a fault of the game.
  EXPECT_EQ(logs.countAt(engine::log::Level::Warning), 0);
  EXPECT_EQ(logs.countAt(engine::log::Level::Error), 0);
}

TEST_P(EachUpgrade, MoneyEqualToThePriceBuysAndLeavesZero) {
  Preferences::setInt(GetParam().costKey, 10);
  build(10);
  buy();
  EXPECT_EQ(score->totalMoney, 0);
  EXPECT_EQ(costText(), "15");
  EXPECT_EQ(levelText(), "+2");
}

TEST_P(EachUpgrade, IsTheActionItsButtonNames) {
  build(0);
  ASSERT_TRUE(engine::ui::UiActions::invoke(*panel, std::string(GetParam().name) + "Upgrade"));
  EXPECT_EQ(costText(), "5");
}

INSTANTIATE_TEST_SUITE_P(Upgrades, EachUpgrade, ::testing::ValuesIn(kUpgrades),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(UpgradePanel, EachPurchaseAppliesItsOwnEffect) {
  build(0);
  panel->TimeUpgrade();
  EXPECT_EQ(timer->timeNumb, 11);
  EXPECT_EQ(timeText->text(), "11");
  EXPECT_EQ(Preferences::getInt(PreferenceKeys::TimeUpgrade), 11);

  const float speed = creature->speed;
  panel->LegsUpgrade();
  EXPECT_FLOAT_EQ(creature->speed, speed + PlayerController::kSpeedStep);
  EXPECT_FLOAT_EQ(Preferences::getFloat(PreferenceKeys::SpeedUpgrade), speed + PlayerController::kSpeedStep);

  panel->PowerUpgrade();
  EXPECT_FLOAT_EQ(bossMode->damageMultiplier, 1.1f);
  EXPECT_FLOAT_EQ(Preferences::getFloat(PreferenceKeys::PowerUpgrade), 1.1f);
  // Only the upgrade bought moves: the other prices are still free.
  EXPECT_EQ(panel->timeCostText->text(), "5");
  EXPECT_EQ(panel->legsCostText->text(), "5");
  EXPECT_EQ(panel->powerCostText->text(), "5");
}

TEST_F(UpgradePanel, TheNextLoadRebuildsPricesAndLevelsFromTheStore) {
  build(100);
  panel->TimeUpgrade();
  panel->TimeUpgrade();
  panel->PowerUpgrade();
  UpgradeScript& reloaded = makePanel();  // as the panel of the next scene load reads it
  runFrames(1);
  EXPECT_EQ(reloaded.timeCostText->text(), "10");
  EXPECT_EQ(reloaded.timeLvlText->text(), "+3");
  EXPECT_EQ(reloaded.legsCostText->text(), "FREE");
  EXPECT_EQ(reloaded.legsLvlText->text(), "+1");
  EXPECT_EQ(reloaded.powerCostText->text(), "5");
  EXPECT_EQ(reloaded.powerLvlText->text(), "+2");
  EXPECT_EQ(reloaded.timeCost, 10);
  EXPECT_EQ(reloaded.timeLvl, 3.0f);
}

TEST_F(UpgradePanel, HidesAtTheFirstMoveAndTheCountdownUsesTheTimeBought) {
  build(5);
  panel->TimeUpgrade();
  panel->TimeUpgrade();
  runFrames(30);
  EXPECT_TRUE(panel->sceneObject().activeInHierarchy());
  firstMove();
  runFrames(1);
  EXPECT_FALSE(panel->sceneObject().activeSelf());
  EXPECT_EQ(timeText->text(), "11");  // 12 seconds bought, one gone at the move
}

// What the player sees of the money: a card it cannot pay for is greyed with its price in red, a tap on it shakes
// the card and leaves the money alone, and the card comes back once the money is there.
TEST_F(UpgradePanel, UnaffordableCardsAreGreyedWithARedPriceAndShakeWhenTapped) {
  Preferences::setInt(PreferenceKeys::TimeCost, 10);
  Preferences::setInt(PreferenceKeys::TotalMoney, 4);
  buildLevel();
  buildTimer(10);
  score = &object("Score").addComponent<ScoreManager>();
  panel = &makePanel();
  const engine::Color blue{0.16f, 0.55f, 0.95f, 1.0f};
  const engine::Color gold{1.0f, 0.9f, 0.35f, 1.0f};
  auto card = [&](const char* name) {
    auto& image = object(name).addComponent<engine::ui::Image>();
    image.setColor(blue);
    return &image;
  };
  panel->timeCard = card("TimeCard");
  panel->legsCard = card("LegsCard");
  panel->powerCard = card("PowerCard");
  for (auto* price : {panel->timeCostText.get(), panel->legsCostText.get(), panel->powerCostText.get()}) {
    price->setColor(gold);
  }
  activate();
  runFrames(1);

  EXPECT_NE(panel->timeCard->color(), blue) << "10 is more than the 4 owned";
  EXPECT_EQ(panel->timeCostText->color(), UpgradeScript::kUnaffordablePrice);
  EXPECT_EQ(panel->legsCard->color(), blue) << "free";
  EXPECT_EQ(panel->legsCostText->color(), gold);

  panel->TimeUpgrade();
  runFrames(3);
  EXPECT_EQ(score->totalMoney, 4);
  EXPECT_EQ(panel->timeCostText->text(), "10");
  const engine::Vec3 turned = panel->timeCard->transform().localEulerAngles();
  EXPECT_GT(std::min(turned.z, 360.0f - turned.z), 0.5f) << "the card shakes";
  runFrames(60);
  const engine::Vec3 settled = panel->timeCard->transform().localEulerAngles();
  EXPECT_LT(std::min(settled.z, 360.0f - settled.z), 0.01f) << "and comes back upright";

  score->AddMoney(6);
  runFrames(1);
  EXPECT_EQ(panel->timeCard->color(), blue);
  EXPECT_EQ(panel->timeCostText->color(), gold);
}

}  // namespace
}  // namespace progressiontest
