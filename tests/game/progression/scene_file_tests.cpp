// The countdown, the upgrade panel and the unlock panel as a scene file authors them: every authored field by
// its name, and the panel's buttons wired to the purchases by action name.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/content.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/ui/button.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/progression/UnlockScript.hpp"
#include "game/progression/UpgradeScript.hpp"
#include "progression_fixture.hpp"
#include "support/registered_types.hpp"

namespace progressiontest {
namespace {

// Loads a whole scene from JSON text and plays it through the same objects a level would use, so
// that field names, object paths and button actions are checked together with the components'
// behaviour. The fixture registers the text as a build scene, and the test stores a level, loads
// the scene, presses two buttons and lets the unlock routine finish. Order matters, because the
// stored level has to be there when the unlock panel is created. References are full paths from a
// root object, so renaming an object means changing each path that runs through it, here and in
// the test.
const char* kScene = R"({
  "objects": [
    { "name": "Game", "components": [ { "type": "GameManager" }, { "type": "ScoreManager" } ] },
    { "name": "CharacterBody", "tag": "CharacterBody", "components": [
        { "type": "PlayerController", "fields": { "speed": 4 } } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Timer", "components": [
            { "type": "Timer", "fields": { "timeText": { "object": "Canvas/Timer/Count" },
                                           "timerBg": { "object": "Canvas/Timer/Bg" },
                                           "timeNumb": 25, "Color2": [1, 0.2, 0.1, 1] } } ],
          "children": [
            { "name": "Count", "components": [ { "type": "Text" } ] },
            { "name": "Bg", "components": [ { "type": "Image" },
                { "type": "engine.tween.TweenAnimation", "fields": { "kind": "ScalePunch", "autoPlay": false } } ] } ] },
        { "name": "Upgrades", "components": [
            { "type": "UpgradeScript", "fields": {
                "timeLvlText": { "object": "Canvas/Upgrades/Time/Level" },
                "timeCostText": { "object": "Canvas/Upgrades/Time/Cost" },
                "legsLvlText": { "object": "Canvas/Upgrades/Legs/Level" },
                "legsCostText": { "object": "Canvas/Upgrades/Legs/Cost" },
                "powerLvlText": { "object": "Canvas/Upgrades/Power/Level" },
                "powerCostText": { "object": "Canvas/Upgrades/Power/Cost" },
                "timer": { "component": "Canvas/Timer", "type": "Timer" } } } ],
          "children": [
            { "name": "Time", "components": [ { "type": "Image" }, { "type": "Button", "fields": { "onClick": { "calls": [
                  { "target": { "component": "Canvas/Upgrades", "type": "UpgradeScript" }, "method": "TimeUpgrade" } ] } } } ],
              "children": [ { "name": "Level", "components": [ { "type": "Text" } ] },
                            { "name": "Cost", "components": [ { "type": "Text" } ] } ] },
            { "name": "Legs", "components": [ { "type": "Image" }, { "type": "Button", "fields": { "onClick": { "calls": [
                  { "target": { "component": "Canvas/Upgrades", "type": "UpgradeScript" }, "method": "LegsUpgrade" } ] } } } ],
              "children": [ { "name": "Level", "components": [ { "type": "Text" } ] },
                            { "name": "Cost", "components": [ { "type": "Text" } ] } ] },
            { "name": "Power", "children": [ { "name": "Level", "components": [ { "type": "Text" } ] },
                                             { "name": "Cost", "components": [ { "type": "Text" } ] } ] } ] },
        { "name": "Unlock", "components": [
            { "type": "UnlockScript", "fields": {
                "weaponsSprite": [ { "texture": "weapons/axe" }, { "texture": "weapons/bow" }, { "texture": "weapons/cannon" } ],
                "imageBlack": { "object": "Canvas/Unlock/Black" }, "imageColor": { "object": "Canvas/Unlock/Color" },
                "percentage": { "object": "Canvas/Unlock/Percent" }, "unlockedText": { "object": "Canvas/Unlock/Notice" } } } ],
          "children": [
            { "name": "Black", "components": [ { "type": "Image" } ] },
            { "name": "Color", "components": [ { "type": "Image", "fields": { "fillAmount": 0 } } ] },
            { "name": "Percent", "components": [ { "type": "Text" } ] },
            { "name": "Notice", "active": false } ] } ] } ] })";

// Uses the base fixture for its world, cleared preferences and log capture, but not its builders.
// Pointers such as timer and creature therefore stay null here, and objects are reached by path
// through component().
class AuthoredProgression : public ProgressionTest {
 protected:
  AuthoredProgression() {
    tests::registerAllTypes();
    // The list has one entry, which is why the test loads index 0. The loader parses kScene from
    // memory and passes its error string on, so a failed load can be printed through
    // lastSceneError().
    world.setBuildScenes({engine::SceneSource{"Progression", [](engine::World& w, engine::Scene& s, std::string& e) {
                                                return engine::loadSceneText(w, s, kScene, "progression.json", e);
                                              }}});
  }
  // The path must name an existing object that carries a T, since the result is dereferenced to
  // give a reference.
  template <class T>
  T& component(const char* path) {
    engine::SceneObject* found = world.find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found->getComponent<T>();
  }
  std::string text(const char* path) { return component<engine::ui::Text>(path).text(); }
};

TEST_F(AuthoredProgression, ThePanelsLoadAndTheButtonsBuyByActionName) {
  engine::Preferences::setInt(PreferenceKeys::Lvl, 4);  // the third level has just been won
  // An assertion that stops the test, because the lookups below need the loaded objects.
  ASSERT_TRUE(world.loadSceneNow(0)) << world.lastSceneError();
  runFrames(1);

  // The creature is never driven in this test, so the countdown stays idle and shows its full
  // authored length.
  EXPECT_EQ(text("Canvas/Timer/Count"), "25");
  EXPECT_EQ(component<Timer>("Canvas/Timer").Color2, (engine::Color{1.0f, 0.2f, 0.1f, 1.0f}));
  EXPECT_EQ(text("Canvas/Upgrades/Time/Cost"), "FREE");
  EXPECT_EQ(text("Canvas/Upgrades/Legs/Level"), "+1");

  // The first purchase of each upgrade is free, so both presses succeed although no money is
  // stored. Each one raises its own price to 5.
  component<engine::ui::Button>("Canvas/Upgrades/Time").press();
  component<engine::ui::Button>("Canvas/Upgrades/Legs").press();
  // The bought second reaches the label within the press, with no frame run in between: 25 + 1 =
  // 26.
  EXPECT_EQ(text("Canvas/Timer/Count"), "26");
  EXPECT_EQ(text("Canvas/Upgrades/Time/Cost"), "5");
  EXPECT_EQ(text("Canvas/Upgrades/Time/Level"), "+2");
  EXPECT_EQ(text("Canvas/Upgrades/Legs/Cost"), "5");
  // The authored speed of 4 plus one step of 0.25.
  EXPECT_FLOAT_EQ(component<PlayerController>("CharacterBody").speed, 4.25f);
  EXPECT_FALSE(logs.contains("no action"));

  UnlockScript& unlock = component<UnlockScript>("Canvas/Unlock");
  // One less than the stored 4. This level starts with the picture half filled, hence isFull and
  // the 50% label below.
  EXPECT_EQ(unlock.lvl, 3);
  EXPECT_TRUE(unlock.isFull);
  EXPECT_EQ(component<engine::ui::Image>("Canvas/Unlock/Black").sprite().texture, "weapons/bow");
  // Only one frame has run, so the panel is still in its half-second wait and shows the starting
  // value.
  EXPECT_EQ(text("Canvas/Unlock/Percent"), "50%");
  // 192 frames, well past the 32 of the wait and the 64 of the fill, and long enough for the
  // slower two-frame label passes once the notice is up.
  runFrames(3 * kFramesPerSecond);
  EXPECT_EQ(text("Canvas/Unlock/Percent"), "100%");
  // Authored inactive, so only the unlock routine can have switched it on.
  EXPECT_TRUE(unlock.unlockedText->activeSelf());
}

}  // namespace
}  // namespace progressiontest
