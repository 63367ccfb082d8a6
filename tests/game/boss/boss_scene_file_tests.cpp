// The boss fight as a scene file authors it: every reference field, the looks as records, weapon, line and
// blood templates by name, the shared boss animation controller, and the tap area and result buttons calling
// the fight's actions through persistent listeners.
#include <gtest/gtest.h>

#include <string>

#include "boss_fixture.hpp"
#include "engine/data/content.hpp"
#include "engine/ui/button.hpp"
#include "support/registered_types.hpp"

namespace bosstest {
namespace {

// Plays one boss fight whose whole arena comes from JSON text, from scene load to the next level.
// The weapon, line and blood texts are registered as named templates first, and the scene text is
// then parsed by the build list's loader. The test sets the kills by hand, starts the switch and
// waits for the prompt; from there it acts through the authored buttons, whose stored calls name
// the Arena object, a component type and a method. The fixture's TearDown adds a last check, since
// an error logged on the way fails the test.
const char* const kWeapon = R"({"object": {
  "name": "Axe", "tag": "Loot",
  "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 1.0]}}, {"type": "Rigidbody"}],
  "children": [{"name": "Trail", "active": false}]}})";
const char* const kLine = R"({"object": {"name": "Grab", "components": [
  {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [0, 0, 0]], "startWidth": 0.1}}]}})";
const char* const kBlood = R"({"object": {"name": "Blood"}})";

// References are written as paths from a root object, such as UI/BossBar/Fill; a "component" entry
// also names the type wanted there. The active flags give the state before the switch: town camera
// on; arena camera, walls, boss and result screens off. The order of the boss's children matters,
// because the look is read from child 1, the Body.
const char* const kScene = R"({
  "objects": [
    {"name": "Game", "components": [{"type": "GameManager"}, {"type": "ScoreManager"},
                                    {"type": "HumanManager", "fields": {"maxHumanInScene": 0}}]},
    {"name": "Body", "tag": "CharacterBody", "position": [0, 1, 0], "components": [{"type": "PlayerController"}]},
    {"name": "Legs", "components": [{"type": "LootScript", "fields": {"lootUI": [{"object": "UI/Panel"}]}}]},
    {"name": "UI", "children": [
      {"name": "Panel", "active": false, "children": [
        {"name": "Icon"}, {"name": "Count", "components": [{"type": "Text"}]}, {"name": "Overlay"}]},
      {"name": "BossBar", "active": false, "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
      {"name": "Tap", "active": false, "components": [
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": {"calls": [
          {"target": {"component": "Arena", "type": "BossModeScript"}, "method": "ClickToStartTheFight"}]}}}]},
      {"name": "Complete", "active": false, "children": [
        {"name": "Reward", "components": [{"type": "Text"}]},
        {"name": "Next", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": {"calls": [
          {"target": {"component": "Arena", "type": "BossModeScript"}, "method": "Restart"}]}}}]}]},
      {"name": "Failed", "active": false, "children": [{"name": "Reward", "components": [{"type": "Text"}]}]},
      {"name": "Prompt", "active": false}, {"name": "TimeUp", "active": false}, {"name": "Timer"},
      {"name": "Joystick"}, {"name": "PowerBar"}, {"name": "Transition", "active": false},
      {"name": "Splash", "active": false}]},
    {"name": "TownCamera", "components": [{"type": "Camera"}]},
    {"name": "ArenaCamera", "active": false, "components": [{"type": "Camera"}]},
    {"name": "Humans"},
    {"name": "Walls", "active": false},
    {"name": "Boss", "active": false, "position": [0, 0, 30],
     "components": [{"type": "Animator", "fields": {"controller": {"asset": "BossController"}}}],
     "children": [{"name": "Rig"},
                  {"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]},
                  {"name": "Point", "tag": "BossPoints", "position": [0, 2, 0]}]},
    {"name": "Arena", "components": [{"type": "BossModeScript", "fields": {
      "cam1": {"object": "TownCamera"}, "cam2": {"object": "ArenaCamera"}, "joyStick": {"object": "UI/Joystick"},
      "player": {"object": "Body"}, "allBoss": [{"object": "Boss"}],
      "allMats": [{"shader": "Lit", "color": "#aa3322"}],
      "timer": {"object": "UI/Timer"}, "humans": {"object": "Humans"}, "transition": {"object": "UI/Transition"},
      "lootWalls": {"object": "Walls"}, "powerBar": {"object": "UI/PowerBar"}, "bossBar": {"object": "UI/BossBar"},
      "barfill": {"component": "UI/BossBar/Fill", "type": "Image"}, "timeUp": {"object": "UI/TimeUp"},
      "clickButton": {"object": "UI/Tap"}, "levelCompScreen": {"object": "UI/Complete"},
      "levelFailedScreen": {"object": "UI/Failed"}, "tapToAttack": {"object": "UI/Prompt"},
      "rewardValue": {"component": "UI/Complete/Reward", "type": "Text"},
      "rewardValueFail": {"component": "UI/Failed/Reward", "type": "Text"},
      "linePrefab": {"template": "boss_test_line"}, "maxHumanType": 4,
      "loot": [{"template": "boss_test_axe"}], "splashObj": {"object": "UI/Splash"},
      "BloodEffect": {"template": "boss_test_blood"}}}]}]})";

// Leaves the base's `builder` empty, so script() falls back to a search by type. arena(),
// restart() and gather() dereference `builder` and must not be called from these tests.
class AuthoredBossFight : public BossTest {
 protected:
  AuthoredBossFight() {
    tests::registerAllTypes();
    std::string error;
    // gtest's fatal ASSERT macros cannot be used in a constructor, so a template that fails to
    // parse is reported here and the test body still runs.
    EXPECT_NE(engine::loadTemplateText(world, "boss_test_axe", kWeapon, error), nullptr) << error;
    EXPECT_NE(engine::loadTemplateText(world, "boss_test_line", kLine, error), nullptr) << error;
    EXPECT_NE(engine::loadTemplateText(world, "boss_test_blood", kBlood, error), nullptr) << error;
    // The loader captures nothing and reads a constant, so it can run again when the Next button
    // reloads the scene.
    world.setBuildScenes({engine::SceneSource{"Game", [](engine::World& w, engine::Scene& s, std::string& e) {
                                                return engine::loadSceneText(w, s, kScene, "boss.json", e);
                                              }}});
  }
  // Searched anew on each call, because a reload replaces the component; a reference taken before
  // the reload must not be used after it.
  BossModeScript& fight() { return *world.findObjectOfType<BossModeScript>(); }
  // The path must lead to an active object with a Button: find does not see hidden objects, and
  // its result is dereferenced at once.
  engine::ui::Button& button(const char* path) { return *world.find(path)->getComponent<engine::ui::Button>(); }
};

TEST_F(AuthoredBossFight, AnAuthoredFightIsWonThroughItsButtonsAndTheNextLevelLoads) {
  ASSERT_TRUE(world.loadSceneNow(0)) << world.lastSceneError();
  world.tick(kFrame);
  BossModeScript& s = fight();
  EXPECT_EQ(s.maxHumanType, 4);
  ASSERT_TRUE(s.boss);
  // Child 1 is the Body. "#aa3322" gives no alpha, so an opaque 1 is expected; 0xaa is 170, and
  // 170 / 255 is about 0.667.
  EXPECT_EQ(s.boss->transform().child(1)->sceneObject().getComponent<engine::SkinnedMeshRenderer>()->material().color(),
            (Color{0xaa / 255.0f, 0x33 / 255.0f, 0x22 / 255.0f, 1.0f}));
  ASSERT_TRUE(s.lootScript);
  // One loot type with three kills. The axe template is tagged "Loot", so all three weapons should
  // be in loot1 once the switch has placed them.
  s.lootScript->numberForLoot = {3};

  mark();
  s.startRoutine(s.StartBossMode());
  // The tap area stays hidden until 5.6 s, so an earlier press would not find its button.
  runUntilAfter(5.6);
  ASSERT_EQ(s.loot1.size(), 3u);
  button("UI/Tap").press();
  EXPECT_TRUE(s.hasFightStarted());
  EXPECT_FALSE(world.find("UI/Tap"));  // hidden, so a find no longer sees it
  ASSERT_TRUE(runUntilOver());
  EXPECT_TRUE(s.isBossDead);
  EXPECT_TRUE(world.find("UI/Complete"));
  runFrames(1);
  EXPECT_TRUE(s.boss->getComponent<engine::anim::Animator>()->isInState("Idle")) << "stopped walking";

  button("UI/Complete/Next").press();
  // The press only asks for the reload, which happens at the start of this frame. From here `s`
  // belongs to the finished fight, hence the fresh fight() calls below.
  world.tick(kFrame);
  EXPECT_EQ(fight().lvl, 2);
  EXPECT_FALSE(fight().hasFightStarted());
}

}  // namespace
}  // namespace bosstest
