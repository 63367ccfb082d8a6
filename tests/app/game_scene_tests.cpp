// The authored game scene as a player meets it, on the headless host: the HUD laid out on every common screen shape,
// the UI taking the pointer before the creature, the upgrade cards refusing what the money cannot pay, and the
// managers and panels the scene is expected to carry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "command_line.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/InputManager.hpp"
#include "game/core/ScreenManager.hpp"
#include "game/core/SoundManager.hpp"
#include "game/core/StorageManager.hpp"
#include "game/core/TogVib.hpp"
#include "game/core/UIManager.hpp"
#include "game/creature/PlayerController.hpp"
#include "game/progression/ScoreManager.hpp"
#include "game/progression/UpgradeScript.hpp"
#include "game/ui/SettingsPanel.hpp"
#include "session.hpp"

namespace {

using engine::Preferences;
using engine::Vec2;
using engine::ui::Rect;

constexpr double kFrame = 1.0 / 60.0;

// Clears a singleton class's "the application quits" flag (set by an earlier session's shutdown).
template <class T>
struct PlaysOn : Singleton<T> {
  static void clear() { Singleton<T>::applicationIsQuitting = false; }
};

// The game scene (build index 1) on a fresh store, at a screen size.
class GameScene {
 public:
  GameScene(int width, int height, const std::string& tag) : dir_(folder(tag, width, height)) {
    std::filesystem::remove_all(dir_);
    const auto parsed =
        app::parseCommandLine({"--headless", "--scene", "1", "--seed", "5", "--size",
                               std::to_string(width) + "x" + std::to_string(height), "--data-dir", dir_.string()});
    EXPECT_EQ(parsed.error, "");
    // A previous scene's shutdown announced the quit; this process plays on.
    engine::Application::reset();
    PlaysOn<StorageManager>::clear();
    PlaysOn<SoundManager>::clear();
    PlaysOn<ScoreManager>::clear();
    PlaysOn<InputManager>::clear();
    session_ = std::make_unique<app::Session>(parsed.options, kFrame);
    EXPECT_TRUE(session_->ok()) << session_->error();
  }
  ~GameScene() {
    session_->shutdown();
    session_.reset();
    std::filesystem::remove_all(dir_);
  }

  // As the hosts do: the frame's raw events queued first (from `events`), then the frame.
  void tick(int frames = 1, const std::function<void(engine::Input&)>& events = {}) {
    for (int i = 0; i < frames; ++i) {
      if (events && i == 0) events(session_->input());
      session_->world().tick(kFrame);
    }
  }
  engine::World& world() { return session_->world(); }
  engine::Input& input() { return session_->input(); }

  // Inactive objects too: the root by name, the rest through the hierarchy.
  engine::SceneObject& find(const std::string& path) {
    const auto slash = path.find('/');
    engine::SceneObject* root = world().find(path.substr(0, slash));
    engine::Transform* t = root && slash != std::string::npos ? root->transform().find(path.substr(slash + 1))
                                                              : (root ? &root->transform() : nullptr);
    if (!t) throw std::runtime_error("no object " + path);
    return t->sceneObject();
  }
  template <class T>
  T& component(const std::string& path) {
    T* c = find(path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }
  // Lays out every canvas now, as a draw would.
  void layout() {
    for (engine::ui::Canvas* canvas : engine::ui::Canvas::activeCanvases(world())) canvas->refresh(true);
  }
  Rect screenRect(const std::string& path) { return component<engine::ui::RectTransform>(path).worldRect(); }
  Vec2 centre(const std::string& path) {
    const Rect r = screenRect(path);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  bool started() { return component<PlayerController>("Creature").isStarted; }

 private:
  static std::filesystem::path folder(const std::string& tag, int width, int height) {
    return std::filesystem::temp_directory_path() / ("tendrils-scene-" + tag + "-" + std::to_string(width) + "x" +
                                                     std::to_string(height) + "-" + std::to_string(::getpid()));
  }
  std::filesystem::path dir_;
  std::unique_ptr<app::Session> session_;
};

bool overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 0.5f;  // rectangles that only share an edge are apart
  return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
         b.y + kTouch < a.y + a.height;
}

std::string describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

// Every element whole on the screen, no two of them overlapping; the top strip is kept free for the host's notices.
void expectLaidOut(GameScene& scene, const std::vector<std::string>& paths, int width, int height,
                   const std::string& what, float freeTop = 0.0f) {
  std::vector<Rect> rects;
  for (const std::string& path : paths) rects.push_back(scene.screenRect(path));
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const Rect& r = rects[i];
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width + 0.5f &&
                r.y + r.height <= height - freeTop + 0.5f)
        << what << ": " << paths[i] << " " << describe(r) << " leaves the screen " << width << "x" << height;
    for (std::size_t j = i + 1; j < paths.size(); ++j) {
      EXPECT_FALSE(overlap(r, rects[j])) << what << ": " << paths[i] << " " << describe(r) << " overlaps " << paths[j]
                                         << " " << describe(rects[j]) << " at " << width << "x" << height;
    }
  }
}

struct ScreenSize {
  int width;
  int height;
};

class HudLayout : public ::testing::TestWithParam<ScreenSize> {};

// 9:16, about 9:19.5, 9:20 (1080x2400) and 3:4 portrait, and 16:9 landscape.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, HudLayout,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{440, 960}, ScreenSize{1080, 2400},
                                           ScreenSize{768, 1024}, ScreenSize{960, 540}),
                         [](const auto& row) {
                           return std::to_string(row.param.width) + "x" + std::to_string(row.param.height);
                         });

TEST_P(HudLayout, EveryElementOfEveryScreenIsWholeAndApart) {
  const auto [width, height] = GetParam();
  GameScene scene(width, height, "layout");
  scene.tick(2);
  // All four loot panels, as a player with every human type unlocked sees them.
  const std::vector<std::string> loot{"HUD/SafeArea/Loot0", "HUD/SafeArea/Loot1", "HUD/SafeArea/Loot2",
                                      "HUD/SafeArea/Loot3"};
  for (const std::string& panel : loot) scene.find(panel).setActive(true);
  std::vector<std::string> top = loot;
  top.insert(top.end(), {"HUD/SafeArea/MoneyPanel", "HUD/SafeArea/LevelLabel", "HUD/SafeArea/Gear"});
  scene.tick(1);
  scene.layout();

  std::vector<std::string> town = top;
  town.insert(town.end(), {"HUD/SafeArea/PowerBar", "LevelHUD/SafeArea/Countdown",
                           "LevelHUD/SafeArea/Upgrades/StartScreen", "LevelHUD/SafeArea/Upgrades/Time",
                           "LevelHUD/SafeArea/Upgrades/Speed", "LevelHUD/SafeArea/Upgrades/Power"});
  // The host draws its save-error notices across the top 20 pixels.
  expectLaidOut(scene, town, width, height, "town", 20.0f);

  scene.find("BossUI/SafeArea/BossBar").setActive(true);
  scene.find("BossUI/SafeArea/TapToAttack").setActive(true);
  scene.layout();
  std::vector<std::string> arena = top;
  arena.insert(arena.end(), {"BossUI/SafeArea/BossBar", "BossUI/SafeArea/TapToAttack"});
  expectLaidOut(scene, arena, width, height, "arena", 20.0f);
  expectLaidOut(scene, {"BossUI/SafeArea/TapToAttack/Finger", "BossUI/SafeArea/TapToAttack/Text"}, width, height,
                "tap hint");

  scene.find("BossUI/LevelComplete").setActive(true);
  scene.layout();
  expectLaidOut(scene,
                {"BossUI/LevelComplete/Title", "BossUI/LevelComplete/Reward", "BossUI/LevelComplete/Unlock",
                 "BossUI/LevelComplete/Next"},
                width, height, "level complete");
  expectLaidOut(scene,
                {"BossUI/LevelComplete/Unlock/Caption", "BossUI/LevelComplete/Unlock/Color",
                 "BossUI/LevelComplete/Unlock/Percent", "BossUI/LevelComplete/Unlock/Unlocked"},
                width, height, "unlock panel");
  scene.find("BossUI/LevelComplete").setActive(false);
  scene.find("BossUI/LevelFailed").setActive(true);
  scene.layout();
  expectLaidOut(scene, {"BossUI/LevelFailed/Title", "BossUI/LevelFailed/Reward", "BossUI/LevelFailed/Retry"}, width,
                height, "level failed");

  scene.find("SettingsUI/SafeArea/Settings").setActive(true);
  scene.layout();
  expectLaidOut(scene, {"SettingsUI/SafeArea/Settings/Card"}, width, height, "settings");
}

// Drags a pointer from `from` by `by` over ten frames, then lets go.
void drag(GameScene& scene, Vec2 from, Vec2 by) {
  scene.tick(1, [&](engine::Input& input) { input.queue(engine::InputEvent::pointerDown(0, from)); });
  for (int i = 1; i <= 10; ++i) {
    const Vec2 at = from + by * (static_cast<float>(i) / 10.0f);
    scene.tick(1, [&](engine::Input& input) { input.queue(engine::InputEvent::pointerMove(0, at)); });
  }
  scene.tick(1, [&](engine::Input& input) { input.queue(engine::InputEvent::pointerUp(0, from + by)); });
}

void tapAt(GameScene& scene, Vec2 at) {
  scene.tick(1, [&](engine::Input& input) { input.queue(engine::InputEvent::pointerDown(0, at)); });
  scene.tick(1, [&](engine::Input& input) { input.queue(engine::InputEvent::pointerUp(0, at)); });
}

TEST(GameSceneInput, ADragThatStartsOnAButtonDoesNotStartTheLevelButOneOnTheGroundDoes) {
  GameScene scene(540, 960, "drag");
  scene.tick(3);
  for (const char* button : {"LevelHUD/SafeArea/Upgrades/Time", "HUD/SafeArea/Gear"}) {
    drag(scene, scene.centre(button), Vec2(0.0f, 300.0f));
    EXPECT_FALSE(scene.started()) << "a drag from " << button;
    scene.component<SettingsPanel>("HUD/SafeArea/Gear").Close();
    scene.tick();
  }
  drag(scene, Vec2(270.0f, 500.0f), Vec2(0.0f, 200.0f));
  EXPECT_TRUE(scene.started()) << "a drag over the town";
}

TEST(GameSceneInput, AnUnaffordableCardRefusesTheTapAndLeavesTheMoneyAlone) {
  GameScene scene(540, 960, "refuse");
  Preferences::setInt("TimeCost", 10);
  Preferences::setInt("TotalMoney", 3);
  scene.tick(3);
  const std::string card = "LevelHUD/SafeArea/Upgrades/Time";
  const engine::Color authoredBlue{0.16f, 0.55f, 0.95f, 1.0f};
  EXPECT_NE(scene.component<engine::ui::Image>(card).color(), authoredBlue) << "greyed: 10 is more than 3";
  EXPECT_EQ(scene.component<engine::ui::Image>("LevelHUD/SafeArea/Upgrades/Speed").color(),
            (engine::Color{0.2f, 0.72f, 0.38f, 1.0f}))
      << "the free card keeps its colour";
  EXPECT_EQ(scene.component<engine::ui::Text>(card + "/Price/Cost").color(), UpgradeScript::kUnaffordablePrice);

  tapAt(scene, scene.centre(card));
  scene.tick(3);
  EXPECT_EQ(ScoreManager::Instance()->totalMoney, 3);
  EXPECT_EQ(Preferences::getInt("TotalMoney"), 3);
  EXPECT_EQ(scene.component<engine::ui::Text>(card + "/Price/Cost").text(), "10");
  EXPECT_EQ(scene.component<engine::ui::Text>(card + "/Level").text(), "+1");
  EXPECT_FALSE(scene.started());
}

// Found by reading the scene against what the game expects of it: on a fresh install only the unlocked human type
// has a loot counter; the screen manager shows the start screen until the first move; the UI manager and the haptics
// toggle are there.
TEST(GameSceneContent, AFreshInstallShowsOneLootCounterAndTheStartScreenUntilTheFirstMove) {
  GameScene scene(540, 960, "content");
  scene.tick(2);
  EXPECT_TRUE(scene.find("HUD/SafeArea/Loot0").activeSelf());
  for (const char* locked : {"HUD/SafeArea/Loot1", "HUD/SafeArea/Loot2", "HUD/SafeArea/Loot3"}) {
    EXPECT_FALSE(scene.find(locked).activeSelf()) << locked << " belongs to a human type not unlocked yet";
  }

  ASSERT_NE(scene.world().findObjectOfType<ScreenManager>(), nullptr);
  EXPECT_NE(scene.world().findObjectOfType<UIManager>(), nullptr);
  // The start screen opens after the Idle delay, in real seconds.
  engine::SceneObject& start = scene.find("LevelHUD/SafeArea/Upgrades/StartScreen");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!start.activeInHierarchy() && std::chrono::steady_clock::now() < until) {
    scene.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(start.activeInHierarchy());
  drag(scene, Vec2(270.0f, 500.0f), Vec2(0.0f, 200.0f));
  scene.tick(2);
  EXPECT_FALSE(start.activeInHierarchy()) << "closed once the level plays";
}

TEST(GameSceneContent, TheSettingsPanelSwitchesHapticsAndSoundAndStoresThem) {
  GameScene scene(540, 960, "settings");
  scene.tick(2);
  const auto tap = [&](const std::string& path) { tapAt(scene, scene.centre(path)); };
  tap("HUD/SafeArea/Gear");
  ASSERT_TRUE(scene.find("SettingsUI/SafeArea/Settings").activeSelf());
  ASSERT_NE(scene.world().findObjectOfType<TogVib>(), nullptr);
  scene.layout();
  tap("SettingsUI/SafeArea/Settings/Card/Haptics");
  EXPECT_EQ(Preferences::getInt("_HapticsOn", -1), 0);
  EXPECT_EQ(scene.component<engine::ui::Image>("SettingsUI/SafeArea/Settings/Card/Haptics/Icon").sprite().texture,
            "vibration_off");
  tap("SettingsUI/SafeArea/Settings/Card/Sound");
  EXPECT_EQ(Preferences::getInt("_SoundOn", -1), 0);
  EXPECT_EQ(scene.component<engine::ui::Text>("SettingsUI/SafeArea/Settings/Card/Sound/Caption").text(), "SOUND: OFF");
  tap("SettingsUI/SafeArea/Settings/Card/FrameRate");
  EXPECT_EQ(Preferences::getInt("FrameRateCap", -1), 120);
  EXPECT_EQ(engine::Application::targetFrameRate(), 120);
  tap("SettingsUI/SafeArea/Settings/Card/Done");
  EXPECT_FALSE(scene.find("SettingsUI/SafeArea/Settings").activeSelf());
  EXPECT_FALSE(scene.started()) << "taps on the settings are not drags";
}

}  // namespace
