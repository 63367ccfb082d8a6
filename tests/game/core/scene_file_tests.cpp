// The screens, HUD panels, sounds, vibration toggle and labels as a scene file authors them.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/content.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/analytics/AnalyticsDemo.hpp"
#include "game/core/HudManager.hpp"
#include "game/core/ScreenManager.hpp"
#include "game/core/SoundManager.hpp"
#include "game/core/TogVib.hpp"
#include "game/progression/ScoreManager.hpp"
#include "game/vorlan/utilities/CanvasHelper.hpp"
#include "spine_fixture.hpp"
#include "support/registered_types.hpp"

namespace {

// Loads a complete interface from scene text and checks that the authored fields reach their
// components and that the components act on them. The text goes through a one-entry build list;
// after one frame the test fetches components by path and tries them out, opening a panel, adding
// money and pressing the toggle. Tables are written as parallel keyData and valueData arrays, in
// which entries at the same position belong together, and enum values are written by name. A
// second test gives the same loader a value of the wrong type and reads its message.
const char* kScene = R"({
  "objects": [
    { "name": "Game", "components": [ { "type": "GameManager", "fields": { "initGameState": "Playing" } } ] },
    { "name": "Screens", "components": [
        { "type": "ScreenManager", "fields": {
            "m_ScreenDelays": { "keyData": ["GameComplete", "GameOver"], "valueData": [1.5, 0.5] },
            "m_Screens": [ { "object": "Canvas/Play" }, { "object": "Canvas/Win" } ] } },
        { "type": "HudManager", "fields": { "m_Screens": [ { "object": "Canvas/Shop" } ] } },
        { "type": "SoundManager", "fields": {
            "MusicSource": { "volume": 0.8 },
            "SoundEffects": { "keyData": ["Money", "WinSound"],
                              "valueData": [ { "AudioClip": "coin", "Volume": 0.25 }, { "AudioClip": "win" } ] } } },
        { "type": "ScoreManager", "fields": { "scoreText": { "object": "Canvas/Money" } } },
        { "type": "AnalyticsDemo", "fields": { "LevelText": { "object": "Canvas/Level" } } } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "CanvasHelper" } ],
      "children": [
        { "name": "SafeArea", "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [0, 0] } } ] },
        { "name": "Play", "active": false, "components": [ { "type": "ScreenBase", "fields": { "ScreenState": "Playing" } } ] },
        { "name": "Win", "components": [ { "type": "ScreenBase", "fields": { "ScreenState": "GameComplete" } } ] },
        { "name": "Shop", "active": false, "components": [ { "type": "HudBase", "fields": { "Screen": "Shop" } } ] },
        { "name": "Money", "components": [ { "type": "Text" } ] },
        { "name": "Level", "components": [ { "type": "Text" } ] },
        { "name": "Vibration", "components": [
            { "type": "Image" }, { "type": "Button" },
            { "type": "TogVib", "fields": {
                "m_ButtonSprite": { "object": "Canvas/Vibration" }, "m_Button": { "object": "Canvas/Vibration" },
                "m_OnSprite": { "texture": "ui/vibration_on" }, "m_OffSprite": { "texture": "ui/vibration_off" } } } ] } ] } ] })";

// CanvasHelper keeps static state that outlives a world, so it is reset both before the scene
// loads and after the test; otherwise one test's canvas could reach into the next.
class AuthoredSpine : public spinetest::SpineTest {
 protected:
  AuthoredSpine() {
    VorlanLibrary::Helpers::CanvasHelper::resetStatics();
    tests::registerAllTypes();
    // Set before the load, so that the CanvasHelper finds these sizes when it starts. The safe
    // area has the full width but only 1800 of the 1920 units of height.
    engine::ui::UiEventSystem::ensure(world).setScreen(1080, 1920, {0.0f, 0.0f, 1080.0f, 1800.0f});
    world.setBuildScenes({engine::SceneSource{"Hud", [](engine::World& w, engine::Scene& s, std::string& e) {
                                                return engine::loadSceneText(w, s, kScene, "hud.json", e);
                                              }}});
  }
  ~AuthoredSpine() override { VorlanLibrary::Helpers::CanvasHelper::resetStatics(); }

  // ASSERT cannot be used in a function that returns a value, so a wrong path is reported by
  // EXPECT, with its text, just before the dereference. The object must also carry a T.
  template <class T>
  T& component(const char* path) {
    engine::SceneObject* object = world.find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->getComponent<T>();
  }
};

TEST_F(AuthoredSpine, EveryPartLoadsFromTheSceneFileAndWorksOnItsAuthoredFields) {
  ASSERT_TRUE(world.loadSceneNow(0)) << world.lastSceneError();
  runFrames(1);

  // Screens: the authored start state shows its screen and hides the other.
  ScreenManager& screens = component<ScreenManager>("Screens");
  // 1.5 is the first value and GameComplete the first key, so this shows that the two arrays were
  // paired by position.
  EXPECT_EQ(screens.screenDelays().at(GameStates::GameComplete), 1.5f);
  ASSERT_EQ(screens.screens().size(), 2u);
  // Both screens are authored the other way round, Play hidden and Win shown, so these two checks
  // pass only if the manager applied the Playing state from the Game object.
  EXPECT_TRUE(screens.screens()[0]->sceneObject().activeSelf());
  EXPECT_FALSE(screens.screens()[1]->sceneObject().activeSelf());

  // HUD panels by id.
  HudManager& hud = component<HudManager>("Screens");
  // The Shop panel is authored hidden and is found by the id in its own Screen field, not by its
  // object name.
  hud.OpenScreen(eScreens::Shop);
  EXPECT_TRUE(hud.screens()[0]->sceneObject().activeSelf());

  // Sounds: entries by id, the default volume where none is written, the source's volume.
  SoundManager& sound = component<SoundManager>("Screens");
  EXPECT_FLOAT_EQ(sound.MusicSource.volume(), 0.8f);
  ASSERT_EQ(sound.soundEffects().size(), 2u);
  EXPECT_EQ(sound.soundEffects().at(eSounds::Money).Volume, 0.25f);
  EXPECT_EQ(sound.soundEffects().at(eSounds::Money).AudioClip.source(), "coin");
  EXPECT_FALSE(sound.soundEffects().at(eSounds::Money).AudioClip.empty());
  // The WinSound entry leaves Volume out, so 0.5 is the default, while Money keeps its written
  // 0.25.
  EXPECT_EQ(sound.soundEffects().at(eSounds::WinSound).Volume, 0.5f);

  // A clone carries the tables with it.
  engine::SceneObject& copy = world.instantiate(sound.sceneObject());
  SoundManager& cloned = *copy.getComponent<SoundManager>();
  EXPECT_EQ(cloned.soundEffects().at(eSounds::Money).AudioClip.source(), "coin");
  EXPECT_FALSE(cloned.soundEffects().at(eSounds::Money).AudioClip.empty());
  EXPECT_FLOAT_EQ(cloned.MusicSource.volume(), 0.8f);

  // Labels and the toggle.
  EXPECT_EQ(component<engine::ui::Text>("Canvas/Money").text(), "0");
  EXPECT_EQ(component<engine::ui::Text>("Canvas/Level").text(), "Level 1");
  component<AnalyticsDemo>("Screens").RefreshLevel();  // (also links the demo's registration into this program)
  // The label already read "Level 1" before the call, so this shows that refreshing leaves it
  // right and does not add to it.
  EXPECT_EQ(component<engine::ui::Text>("Canvas/Level").text(), "Level 1");
  component<ScoreManager>("Screens").AddMoney(7);
  // No frame runs after AddMoney, so the label has to be updated within the call itself: 0 + 7 =
  // 7.
  EXPECT_EQ(component<engine::ui::Text>("Canvas/Money").text(), "7");
  EXPECT_EQ(component<engine::ui::Image>("Canvas/Vibration").sprite().texture, "ui/vibration_on");
  // The toggle starts in its on state, and the press swaps the sprite at once. Button, image and
  // toggle share one object, to which the authored references point back.
  component<engine::ui::Button>("Canvas/Vibration").press();
  EXPECT_EQ(component<engine::ui::Image>("Canvas/Vibration").sprite().texture, "ui/vibration_off");

  // The canvas helper found its safe area.
  auto& helper = component<VorlanLibrary::Helpers::CanvasHelper>("Canvas");
  ASSERT_NE(helper.safeAreaTransform(), nullptr);
  // The safe area reaches 1800 of 1920 units up the screen, so the upper anchor is 0.9375.
  EXPECT_FLOAT_EQ(helper.safeAreaTransform()->anchorMax().y, 1800.0f / 1920.0f);
}

// AudioClip is given a number where the good scene has a name. The loader is called directly, so
// that the test can pick the file label and read the error text itself.
TEST_F(AuthoredSpine, ABadSoundEntryIsRefusedWithItsPlace) {
  engine::Scene& scene = world.createEmptyScene("Bad");
  scene.live = false;
  std::string error;
  const char* bad = R"({ "objects": [ { "name": "Sound", "components": [ { "type": "SoundManager", "fields": {
      "SoundEffects": { "keyData": ["Money"], "valueData": [ { "AudioClip": 3 } ] } } } ] } ] })";
  EXPECT_FALSE(engine::loadSceneText(world, scene, bad, "bad.json", error));
  // Only the parts that lead an author to the mistake are required: the label given to the loader,
  // the field and the key inside the entry. The rest of the wording is free to change.
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("SoundEffects"), std::string::npos) << error;
  EXPECT_NE(error.find("AudioClip"), std::string::npos) << error;
}

}  // namespace
