/*
 * Checks how gathered weapons are counted, shown and turned into power. AddLoot raises the counter
 * of the killed human's type and moves the power bar, SetupNumberOfWeaponsUI takes one off again,
 * and both rewrite that type's panel. The HumanType preference sets how many counters exist, and
 * they are made in the first frame, so tests that touch the counters call runFrames before that.
 * Type, counter and panel share one index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crowd_fixture.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/crowd/HumanManager.hpp"
#include "game/crowd/HumanScript.hpp"
#include "game/crowd/LootScript.hpp"
#include "game/crowd/PowerAttackScript.hpp"

using namespace engine;
using crowdtest::CrowdTest;

namespace {

// Three authored loot panels (icon, label reading "x", overlay shown), panel 2 inactive as authored; a creature body
// with its power bar; a manager that unlocked two human types and spawns nobody.
class LootTest : public CrowdTest {
 protected:
  // The preference and the limit of zero humans are both in place before the manager is activated.
  // The loot object is live at once, but its counters wait for the first frame, which leaves time
  // to fill lootUI.
  LootTest() {
    Preferences::setInt("HumanType", 2);
    SceneObject& managerObject = inactiveObject("HumanManager");
    managerObject.addComponent<HumanManager>().maxHumanInScene = 0;
    managerObject.setActive(true);

    SceneObject& body = world.createObject("Body");
    body.setTag("CharacterBody");
    SceneObject& bar = world.createObject("PowerBar");
    powerBar = &bar.addComponent<ui::Image>();
    power = &body.addComponent<PowerAttackScript>();
    power->powerBar = powerBar;

    SceneObject& lootObject = world.createObject("Legs");
    loot = &lootObject.addComponent<LootScript>();
    for (int i = 0; i < 3; ++i) {
      SceneObject& panel = world.createObject("Loot" + std::to_string(i));
      // The order of the children is relied on below: label() reads child 1 and overlayShown()
      // child 2, so a new child belongs at the end.
      for (const char* childName : {"Icon", "Label", "Overlay"}) {
        world.createObject(childName).transform().setParent(&panel.transform());
      }
      label(panel).setText("x");
      loot->lootUI.emplace_back(&panel);
      panels.push_back(&panel);
    }
    panels[2]->setActive(false);
  }

  // The first call for a panel adds the text component, which gives the constructor something to
  // write into; later calls find the same one.
  static ui::Text& label(SceneObject& panel) {
    SceneObject& child = panel.transform().child(1)->sceneObject();
    auto* text = child.getComponent<ui::Text>();
    return text ? *text : child.addComponent<ui::Text>();
  }
  std::string shown(int panel) { return label(*panels[static_cast<std::size_t>(panel)]).text(); }
  bool overlayShown(int panel) {
    return panels[static_cast<std::size_t>(panel)]->transform().child(2)->sceneObject().activeSelf();
  }

  // A human of a type, never activated: AddLoot reads only its type.
  Transform& human(int type) {
    SceneObject& object = inactiveObject("Human");
    object.addComponent<HumanScript>().humanTypeNumber = type;
    return object.transform();
  }

  LootScript* loot = nullptr;
  PowerAttackScript* power = nullptr;
  ui::Image* powerBar = nullptr;
  std::vector<SceneObject*> panels;
};

TEST_F(LootTest, BeforeTheFirstFrameThereIsOneZeroCounterAndOneActivePanelPerUnlockedType) {
  // Switched off first, so that finding both active afterwards proves the first frame turned them
  // on.
  panels[0]->setActive(false);
  panels[1]->setActive(false);
  EXPECT_TRUE(loot->numberForLoot.empty()) << "created empty";
  runFrames(1);
  EXPECT_EQ(loot->numberForLoot, (std::vector<int>{0, 0}));
  EXPECT_TRUE(panels[0]->activeSelf());
  EXPECT_TRUE(panels[1]->activeSelf());
  EXPECT_FALSE(panels[2]->activeSelf()) << "a panel beyond the unlocked types keeps its authored state";
  EXPECT_EQ(loot->playerTransform.get(), &world.findWithTag("CharacterBody")->transform());
  EXPECT_EQ(loot->powerScript.get(), power);
}

TEST_F(LootTest, AFirstKillShowsOnItsOwnPanelOnly) {
  runFrames(1);
  loot->AddLoot(human(1));
  EXPECT_EQ(loot->numberForLoot, (std::vector<int>{0, 1}));
  EXPECT_EQ(shown(1), "1");
  EXPECT_FALSE(overlayShown(1));
  EXPECT_EQ(shown(0), "x") << "no counter-0 change has been shown yet";
  EXPECT_TRUE(overlayShown(0));
  EXPECT_EQ(logs.count("Loot: a kill gathered a weapon of human type 1"), 1) << "the type is logged, in words";
}

TEST_F(LootTest, CountingDownShowsTheCounterAndBringsTheOverlayBackBelowOne) {
  runFrames(1);
  loot->AddLoot(human(0));
  loot->AddLoot(human(0));
  struct Step {
    const char* shown;
    bool overlay;
  };
  // Two kills put the counter at 2 and each call takes one off, giving 1, 0, -1, -2. Nothing stops
  // it at zero, and the overlay is shown for anything under 1.
  const Step steps[] = {{"1", false}, {"0", true}, {"-1", true}, {"-2", true}};
  for (const Step& step : steps) {
    loot->SetupNumberOfWeaponsUI(0);
    EXPECT_EQ(shown(0), step.shown);
    EXPECT_EQ(overlayShown(0), step.overlay) << "after showing " << step.shown;
  }
  EXPECT_EQ(loot->numberForLoot[0], -2);
}

TEST_F(LootTest, ThreeKillsAndThreeThrowsLeaveZeroWithTheOverlayShown) {
  // Refers to the list object itself, taken while it is still empty; the counters made in the
  // first frame show through it.
  std::vector<int>& kept = loot->numberForLoot;  // the boss fight holds on to the same list
  runFrames(1);
  for (int i = 0; i < 3; ++i) loot->AddLoot(human(1));
  EXPECT_EQ(kept[1], 3);
  EXPECT_EQ(shown(1), "3");
  for (int i = 0; i < 3; ++i) loot->SetupNumberOfWeaponsUI(1);
  EXPECT_EQ(kept[1], 0);
  EXPECT_EQ(shown(1), "0");
  EXPECT_TRUE(overlayShown(1));
}

TEST_F(LootTest, ATypeWithoutACounterIsReportedAndChangesNothing) {
  runFrames(1);
  // With two counters the valid types are 0 and 1, so 2 and -1 miss on either side and log one
  // error each. Panel 2 does exist, yet its label stays untouched.
  loot->AddLoot(human(2));
  loot->SetupNumberOfWeaponsUI(-1);
  EXPECT_EQ(loot->numberForLoot, (std::vector<int>{0, 0}));
  EXPECT_EQ(logs.countAt(log::Level::Error), 2);
  EXPECT_EQ(shown(2), "x");
}

TEST_F(LootTest, PowerBarFillsByOneStepOverTheBossPower) {
  power->bossPower = 10.0f;
  // Each step adds 1: five give 5 / 10 = 0.5, and six more give 11 / 10 = 1.1, which the bar shows
  // as 1.
  for (int i = 0; i < 5; ++i) power->IncreasePower();
  EXPECT_EQ(power->playerPower, 5.0f);
  EXPECT_FLOAT_EQ(powerBar->fillAmount(), 0.5f) << "half full";
  for (int i = 0; i < 6; ++i) power->IncreasePower();
  EXPECT_EQ(powerBar->fillAmount(), 1.0f) << "the bar clamps what lies beyond the boss power";
}

// The bar moves with the loot: one step per weapon gathered, of whatever kind, so it reads how ready the loot is.
TEST_F(LootTest, EveryWeaponGatheredAddsOneStepToThePowerBar) {
  power->bossPower = 4.0f;
  runFrames(1);
  // One kill of each type makes 2 steps, and 2 / 4 fills half the bar.
  loot->AddLoot(human(0));
  loot->AddLoot(human(1));
  EXPECT_EQ(power->playerPower, 2.0f);
  EXPECT_FLOAT_EQ(powerBar->fillAmount(), 0.5f);
  loot->SetupNumberOfWeaponsUI(1);
  EXPECT_EQ(power->playerPower, 2.0f) << "throwing in the arena does not take power back";
}

}  // namespace
