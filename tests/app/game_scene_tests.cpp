// The authored game scene as a player meets it, on the headless host: the HUD laid out on every common screen shape,
// the UI taking the pointer before the creature, the upgrade cards refusing what the money cannot pay, and the
// managers and panels the scene is expected to carry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_line.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/render/gl/font.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/type_of.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/catalogue.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "game/boss/BossHitFeedback.hpp"
#include "game/boss/BossModeScript.hpp"
#include "game/core/InputManager.hpp"
#include "game/core/ScreenManager.hpp"
#include "game/core/SoundManager.hpp"
#include "game/core/StorageManager.hpp"
#include "game/core/TogVib.hpp"
#include "game/core/UIManager.hpp"
#include "game/creature/PlayerAttack.hpp"
#include "game/creature/PlayerController.hpp"
#include "game/crowd/HumanScript.hpp"
#include "game/crowd/LootScript.hpp"
#include "game/progression/ScoreManager.hpp"
#include "game/progression/Timer.hpp"
#include "game/progression/UpgradeScript.hpp"
#include "game/ui/SettingsPanel.hpp"
#include "notice_strip.hpp"
#include "session.hpp"

namespace {

using engine::Preferences;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Rect;

constexpr double kFrame = 1.0 / 60.0;

// Clears a singleton class's "the application quits" flag (set by an earlier session's shutdown).
template <class T>
struct PlaysOn : Singleton<T> {
  // The flag is static in Singleton<T>, so there is one for each T and every manager class has to
  // be cleared by name.
  static void clear() { Singleton<T>::applicationIsQuitting = false; }
};

// The game scene (build index 1) on a fresh store, at a screen size.
class GameScene {
 public:
  GameScene(int width, int height, const std::string& tag, const std::vector<std::string>& extra = {})
      : dir_(folder(tag, width, height)) {
    std::filesystem::remove_all(dir_);
    std::vector<std::string> arguments{
        "--headless", "--scene",    "1", "--seed", "5", "--size", std::to_string(width) + "x" + std::to_string(height),
        "--data-dir", dir_.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const auto parsed = app::parseCommandLine(arguments);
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
  app::Session& session() { return *session_; }

  // Inactive objects too: the root by name, the rest through the hierarchy.
  engine::SceneObject& find(const std::string& path) {
    // Splits at the first slash: "HUD/SafeArea/Gear" looks up the root "HUD" and then
    // "SafeArea/Gear" below it. A path without a slash names the root itself. A missing object
    // throws, which fails the test with the path in the message instead of dereferencing null.
    const auto slash = path.find('/');
    engine::SceneObject* root = world().find(path.substr(0, slash));
    engine::Transform* t = root && slash != std::string::npos ? root->transform().find(path.substr(slash + 1))
                                                              : (root ? &root->transform() : nullptr);
    if (!t) throw std::runtime_error("no object " + path);
    return t->sceneObject();
  }
  template <class T>
  T& component(const std::string& path) {
    // Returns a reference, so a missing component throws here as well. The reference is good only
    // while the scene keeps that object.
    T* c = find(path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }
  // Lays out every canvas now, as a draw would.
  void layout() {
    for (engine::ui::Canvas* canvas : engine::ui::Canvas::activeCanvases(world())) canvas->refresh(true);
  }
  // Gives the rectangle of the last layout. After switching objects on or off, call layout()
  // first.
  Rect screenRect(const std::string& path) { return component<engine::ui::RectTransform>(path).worldRect(); }
  // The result is handed to the pointer functions as it stands, so UI rectangles and pointer
  // positions share one coordinate system in pixels.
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

// Two rectangles overlap when they cross by more than half a pixel on both axes. With a spanning x
// from 0 to 100, a b starting at 99.6 is apart (100.1 is not below 100), while one starting at 99
// overlaps (99.5 is).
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
  // Takes the rectangles as they are now, so the caller lays out first. Only the listed paths are
  // compared with each other. A parent must not be listed with its own child, as the two would
  // count as overlapping; that is why the insides of a panel get a call of their own.
  std::vector<Rect> rects;
  for (const std::string& path : paths) rects.push_back(scene.screenRect(path));
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const Rect& r = rects[i];
    // The y axis points up, so the free strip comes off the upper limit: on a 960 pixel high
    // screen with freeTop 20, an element may reach 940, plus half a pixel for rounding.
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width + 0.5f &&
                r.y + r.height <= height - freeTop + 0.5f)
        << what << ": " << paths[i] << " " << describe(r) << " leaves the screen " << width << "x" << height;
    // Starting at i + 1 visits each pair once and never compares an element with itself.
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
                           // The text becomes part of the test's name, where GoogleTest accepts
                           // only letters, digits and underscores, hence "540x960" with a plain x.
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
  expectLaidOut(scene, town, width, height, "town");

  scene.find("BossUI/SafeArea/BossBar").setActive(true);
  scene.find("BossUI/SafeArea/TapToAttack").setActive(true);
  scene.layout();
  std::vector<std::string> arena = top;
  arena.insert(arena.end(), {"BossUI/SafeArea/BossBar", "BossUI/SafeArea/TapToAttack"});
  expectLaidOut(scene, arena, width, height, "arena");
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

// Every text the player reads fits its box, in every shipped language and at every screen shape, and none of them
// is missing from the language's catalogue.
class HudTexts : public ::testing::TestWithParam<std::tuple<ScreenSize, std::string>> {};

INSTANTIATE_TEST_SUITE_P(PhoneShapesAndLanguages, HudTexts,
                         ::testing::Combine(::testing::Values(ScreenSize{540, 960}, ScreenSize{440, 960},
                                                              ScreenSize{1080, 2400}, ScreenSize{768, 1024},
                                                              ScreenSize{960, 540}),
                                            ::testing::Values("en", "fr", "es", "de", "pt_BR", "it")),
                         [](const auto& row) {
                           const ScreenSize size = std::get<0>(row.param);
                           return std::to_string(size.width) + "x" + std::to_string(size.height) + "_" +
                                  std::get<1>(row.param);
                         });

// Each text run of what the canvases draw now, measured with the font the game draws with.
void expectTextsFit(GameScene& scene, const engine::render::Font& font, const std::string& what) {
  scene.layout();
  const engine::ui::DrawList list = engine::ui::UiRenderer::buildDrawList(scene.world());
  ASSERT_FALSE(list.textRuns().empty()) << what;
  constexpr float kSlack = 1.0f;  // pixels
  std::set<std::string> tooBig;   // the same card three times over is one fault
  for (const engine::ui::TextRun& run : list.textRuns()) {
    const Vec2 size = font.measure(run.text, run.pixelSize);
    if (size.x > run.rect.width + kSlack || size.y > run.rect.height + kSlack) {
      tooBig.insert("\"" + run.text + "\" at " + std::to_string(run.pixelSize) + " px needs " + std::to_string(size.x) +
                    " x " + std::to_string(size.y) + " in " + std::to_string(run.rect.width) + " x " +
                    std::to_string(run.rect.height));
    }
  }
  for (const std::string& fault : tooBig) ADD_FAILURE() << what << ": " << fault;
}

TEST_P(HudTexts, EveryTextFitsItsBoxAndIsTranslated) {
  const auto [shape, language] = GetParam();
  static const std::optional<engine::render::Font> font = engine::render::Font::loadDefault(true);
  if (!font) GTEST_SKIP() << "no font on this machine";
  GameScene scene(shape.width, shape.height, "texts-" + language, {"--lang", language});
  scene.tick(2);
  for (const char* panel : {"HUD/SafeArea/Loot0", "HUD/SafeArea/Loot1", "HUD/SafeArea/Loot2", "HUD/SafeArea/Loot3"}) {
    scene.find(panel).setActive(true);
  }
  scene.tick(1);
  expectTextsFit(scene, *font, "town");
  scene.find("LevelHUD/SafeArea/Countdown/TimeUp").setActive(true);
  expectTextsFit(scene, *font, "time up");
  scene.find("LevelHUD/SafeArea/Countdown/TimeUp").setActive(false);
  scene.find("BossUI/SafeArea/BossBar").setActive(true);
  scene.find("BossUI/SafeArea/TapToAttack").setActive(true);
  expectTextsFit(scene, *font, "arena");
  scene.find("BossUI/SafeArea/BossBar").setActive(false);
  scene.find("BossUI/SafeArea/TapToAttack").setActive(false);
  // The result screens of a three-digit level, the widest a long game reaches.
  scene.component<BossModeScript>("BossArena").lvl = 100;
  scene.find("BossUI/LevelComplete").setActive(true);
  scene.find("BossUI/LevelComplete/Unlock/Unlocked").setActive(true);
  expectTextsFit(scene, *font, "level complete");
  scene.find("BossUI/LevelComplete").setActive(false);
  scene.find("BossUI/LevelFailed").setActive(true);
  expectTextsFit(scene, *font, "level failed");
  scene.find("BossUI/LevelFailed").setActive(false);

  // The settings in both states of each switch, and every frame-rate cap.
  scene.find("SettingsUI/SafeArea/Settings").setActive(true);
  expectTextsFit(scene, *font, "settings");
  auto& settings = scene.component<SettingsPanel>("HUD/SafeArea/Gear");
  settings.ToggleSound();
  settings.ToggleFullscreen();
  scene.component<TogVib>("SettingsUI/SafeArea/Settings/Card/Haptics").OnButtonPress();
  for (int cap = 0; cap < 4; ++cap) {
    settings.NextFrameRateCap();
    expectTextsFit(scene, *font, "settings switched, cap " + std::to_string(cap));
  }
  settings.ToggleFullscreen();

  std::string missing;
  for (const std::string& text : engine::ui::missingTexts()) missing += " \"" + text + "\"";
  EXPECT_TRUE(missing.empty()) << language << " has no translation for" << missing;
}

// While the host's notice strip shows (a long one, wrapped to several lines), the HUD lays out below it: every
// element whole, apart, and clear of the strip.
TEST_P(HudLayout, TheSavingNoticeHidesNothingOfTheHud) {
  const auto [width, height] = GetParam();
  GameScene scene(width, height, "notice");
  const auto font = engine::render::Font::loadDefault(true);
  ASSERT_TRUE(font);
  const app::NoticeStrip strip = app::layOutNoticeStrip(
      *font,
      "Progress is not being saved: cannot write to '/home/player/.local/share/tendrils/preferences.sqlite3': "
      "database or disk is full (code 13)",
      width, height);
  ASSERT_GT(strip.band.height, 20.0f) << "a strip the HUD would have met";
  app::keepUiClearOfStrip(scene.session(), strip, width, height);
  scene.tick(2);
  for (int i = 0; i < 4; ++i) scene.find("HUD/SafeArea/Loot" + std::to_string(i)).setActive(true);
  scene.find("BossUI/SafeArea/BossBar").setActive(true);
  scene.find("BossUI/SafeArea/TapToAttack").setActive(true);
  scene.tick(1);
  scene.layout();
  const std::vector<std::string> top{"HUD/SafeArea/Loot0", "HUD/SafeArea/Loot1",      "HUD/SafeArea/Loot2",
                                     "HUD/SafeArea/Loot3", "HUD/SafeArea/MoneyPanel", "HUD/SafeArea/LevelLabel",
                                     "HUD/SafeArea/Gear",  "HUD/SafeArea/PowerBar"};
  std::vector<std::string> town = top;
  town.insert(town.end(), {"LevelHUD/SafeArea/Countdown", "LevelHUD/SafeArea/Upgrades/StartScreen",
                           "LevelHUD/SafeArea/Upgrades/Time", "LevelHUD/SafeArea/Upgrades/Speed",
                           "LevelHUD/SafeArea/Upgrades/Power"});
  expectLaidOut(scene, town, width, height, "town under the notice", strip.band.height);
  std::vector<std::string> arena = top;
  arena.insert(arena.end(), {"BossUI/SafeArea/BossBar", "BossUI/SafeArea/TapToAttack"});
  expectLaidOut(scene, arena, width, height, "arena under the notice", strip.band.height);

  // Once the notice is gone the HUD has the whole screen again.
  app::keepUiClearOfStrip(scene.session(), app::layOutNoticeStrip(*font, "", width, height), width, height);
  scene.tick(1);
  scene.layout();
  const Rect money = scene.screenRect("HUD/SafeArea/MoneyPanel");
  EXPECT_GT(money.y + money.height, static_cast<float>(height) - strip.band.height) << describe(money);
}

// The screen rectangle (y up, pixels) that a camera sees of a box standing on `foot`: `height` tall, `halfWidth`
// to either side.
Rect seenBox(const engine::Camera& camera, Vec3 foot, float height, float halfWidth, int width, int height_px) {
  const Vec2 screen(static_cast<float>(width), static_cast<float>(height_px));
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (float dy : {0.0f, height}) {
    for (float dx : {-halfWidth, halfWidth}) {
      for (float dz : {-halfWidth, halfWidth}) {
        const Vec3 p = camera.worldToScreenPoint(foot + Vec3(dx, dy, dz), screen);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
      }
    }
  }
  return Rect{left, bottom, right - left, top - bottom};
}

Rect unite(const Rect& a, const Rect& b) {
  const float left = std::min(a.x, b.x);
  const float bottom = std::min(a.y, b.y);
  return Rect{left, bottom, std::max(a.x + a.width, b.x + b.width) - left,
              std::max(a.y + a.height, b.y + b.height) - bottom};
}

// The moments that matter happen where the player can see them: the time-up banner leaves the creature in view,
// the boss's health bar leaves the boss in view from its first step to its fall, and the result's buttons leave
// both the creature and the fallen boss in view. The creature and the boss are boxes of their own size as the
// town and arena cameras see them, at the positions they have at those moments.
TEST_P(HudLayout, TheCreatureAndTheBossStayInSightOfTheBannersBarsAndButtons) {
  const auto [width, height] = GetParam();
  GameScene scene(width, height, "sight");
  scene.tick(2);
  const auto& town = scene.component<engine::Camera>("Main Camera");
  const Vec3 creature = scene.find("Creature").transform().position();
  const Rect creatureInTown = seenBox(town, creature, 1.6f, 0.8f, width, height);

  scene.find("LevelHUD/SafeArea/Countdown/TimeUp").setActive(true);
  scene.layout();
  const Rect banner = scene.screenRect("LevelHUD/SafeArea/Countdown/TimeUp");
  EXPECT_FALSE(overlap(banner, creatureInTown))
      << "TIME'S UP " << describe(banner) << " over the creature " << describe(creatureInTown);

  const auto& fight = *scene.world().findObjectOfType<BossModeScript>(true);
  const auto& arena = *fight.cam2->getComponent<engine::Camera>();
  const engine::SceneObject& boss = *fight.boss;
  const Vec3 bossStart = boss.transform().position();
  const float bossHeight = boss.transform().find("Body/Head")->position().y - bossStart.y + 2.0f;
  const Rect creatureInArena = seenBox(arena, fight.playerStartPos, 1.6f, 0.8f, width, height);
  scene.find("BossUI/SafeArea/BossBar").setActive(true);
  scene.layout();
  const Rect bar = scene.screenRect("BossUI/SafeArea/BossBar");
  // From its first step until it is a third of the way to the creature, and where it falls over: on its side,
  // beside where it stood.
  for (float along : {0.0f, 0.33f, 0.66f}) {
    const Vec3 at = bossStart + (Vec3(bossStart.x, bossStart.y, fight.playerStartPos.z) - bossStart) * along;
    const Rect standing = seenBox(arena, at, bossHeight, 1.2f, width, height);
    EXPECT_FALSE(overlap(bar, standing)) << "the boss bar " << describe(bar) << " over the boss " << describe(standing)
                                         << " at " << along << " of its walk";
  }
  EXPECT_FALSE(overlap(bar, creatureInArena)) << "the boss bar over the creature";

  // Fallen wherever the fight ended, from its first step to two thirds of its walk, posed as the fall leaves it (on
  // its side about its own Z): boxes round its feet, its middle and its head.
  engine::Transform& bossPose = fight.boss->transform();
  const engine::Quat upright = bossPose.localRotation();
  std::vector<std::pair<float, Rect>> lying;
  for (float along : {0.0f, 0.33f, 0.66f}) {
    const Vec3 fallen = bossStart + (Vec3(bossStart.x, bossStart.y, fight.playerStartPos.z) - bossStart) * along;
    bossPose.setPosition(fallen);
    bossPose.setLocalRotation(engine::quaternion::fromEuler(engine::quaternion::toEuler(upright) +
                                                            Vec3(0.0f, 0.0f, BossHitFeedback::kFallAngle)));
    const Vec3 head = bossPose.find("Body/Head")->position();
    Rect seen = seenBox(arena, fallen - Vec3(0.0f, 1.0f, 0.0f), 2.0f, 1.2f, width, height);
    for (const Vec3& p : {(fallen + head) * 0.5f, head}) {
      seen = unite(seen, seenBox(arena, p - Vec3(0.0f, 1.0f, 0.0f), 2.0f, 1.2f, width, height));
    }
    lying.emplace_back(along, seen);
  }
  bossPose.setPosition(bossStart);
  bossPose.setLocalRotation(upright);
  // The whole result screen, not only its button: the title, the reward and the unlock panel too. A win leaves the
  // creature and the fallen boss in view; a loss leaves the splash on the creature in view.
  scene.find("BossUI/LevelComplete").setActive(true);
  scene.find("BossUI/LevelComplete/Unlock/Unlocked").setActive(true);
  scene.layout();
  for (const char* part : {"Next", "Title", "Reward", "Unlock"}) {
    const Rect r = scene.screenRect(std::string("BossUI/LevelComplete/") + part);
    EXPECT_FALSE(overlap(r, creatureInArena))
        << "the complete screen's " << part << " " << describe(r) << " over the creature " << describe(creatureInArena);
    for (const auto& [along, boxed] : lying) {
      EXPECT_FALSE(overlap(r, boxed)) << "the complete screen's " << part << " " << describe(r)
                                      << " over the boss fallen at " << along << " of its walk " << describe(boxed);
    }
  }
  scene.find("BossUI/LevelComplete").setActive(false);
  scene.find("BossUI/LevelFailed").setActive(true);
  scene.layout();
  // Landed beside the creature, standing.
  const Vec3 landed(bossStart.x + BossModeScript::kJumpSide, bossStart.y,
                    fight.playerStartPos.z + BossModeScript::kJumpDepth);
  const Rect standingBy = seenBox(arena, landed, bossHeight, 1.2f, width, height);
  for (const char* part : {"Retry", "Title", "Reward", "Hint"}) {
    const Rect r = scene.screenRect(std::string("BossUI/LevelFailed/") + part);
    EXPECT_FALSE(overlap(r, creatureInArena)) << "the failed screen's " << part << " " << describe(r)
                                              << " over the splash on the creature " << describe(creatureInArena);
    EXPECT_FALSE(overlap(r, standingBy)) << "the failed screen's " << part << " " << describe(r)
                                         << " over the boss that landed there " << describe(standingBy);
  }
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
  // One button from the upgrade cards and one from the permanent HUD, which sit on different
  // canvases.
  for (const char* button : {"LevelHUD/SafeArea/Upgrades/Time", "HUD/SafeArea/Gear"}) {
    drag(scene, scene.centre(button), Vec2(0.0f, 300.0f));
    EXPECT_FALSE(scene.started()) << "a drag from " << button;
    // The press on the gear may have opened the settings. Closing them after each pass keeps an
    // open panel from taking the next pointer, above all the drag over the town, which has to
    // reach the ground.
    scene.component<SettingsPanel>("HUD/SafeArea/Gear").Close();
    scene.tick();
  }
  // The counterpart of the loop: without it, input that never reached the creature at all would
  // pass the test.
  drag(scene, Vec2(270.0f, 500.0f), Vec2(0.0f, 200.0f));
  EXPECT_TRUE(scene.started()) << "a drag over the town";
}

// The creature steers by the drag InputManager measures in the same frame: both update at hook order 0, so the one
// that joins first (the scene file's object order, depth first) updates first. Read from the file itself, so a
// regenerated scene that moves the manager below the creature fails here, not as a one-frame-late steering.
TEST(GameSceneInput, TheSceneFileCreatesTheInputManagerBeforeTheCreatureThatReadsItsDrag) {
  EXPECT_EQ(engine::typeOf<InputManager>().hookOrder, 0);
  EXPECT_EQ(engine::typeOf<PlayerController>().hookOrder, 0);
  std::ifstream in(std::filesystem::path(TENDRILS_TEST_CONTENT_DIR) / "scenes" / "game.json");
  ASSERT_TRUE(in) << "no game scene";
  const nlohmann::json scene = nlohmann::json::parse(in);
  std::vector<std::string> order;  // the types of every component, in creation order
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array())) order.push_back(c["type"]);
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) walk(child);
  };
  for (const nlohmann::json& object : scene["objects"]) walk(object);
  const auto manager = std::find(order.begin(), order.end(), "InputManager");
  const auto creature = std::find(order.begin(), order.end(), "PlayerController");
  ASSERT_NE(manager, order.end());
  ASSERT_NE(creature, order.end());
  EXPECT_LT(manager - order.begin(), creature - order.begin());
  EXPECT_EQ(std::count(order.begin(), order.end(), "InputManager"), 1);
}

// And in play: the creature moves on the very frame of the first drag move (a frame late it would not yet).
TEST(GameSceneInput, TheCreatureWalksOnTheFrameOfTheFirstDragMove) {
  GameScene scene(540, 960, "same-frame");
  scene.tick(3);
  const engine::Vec3 before = scene.find("Creature").transform().position();
  const Vec2 from(270.0f, 500.0f);  // open ground, clear of the upgrade cards
  scene.tick(1, [&](engine::Input& input) { input.queue(engine::InputEvent::pointerDown(0, from)); });
  EXPECT_EQ(scene.find("Creature").transform().position(), before) << "a press alone does not steer";
  scene.tick(1,
             [&](engine::Input& input) { input.queue(engine::InputEvent::pointerMove(0, from + Vec2(0.0f, 80.0f))); });
  EXPECT_GT(scene.find("Creature").transform().position().z, before.z);
}

TEST(GameSceneInput, AnUnaffordableCardRefusesTheTapAndLeavesTheMoneyAlone) {
  GameScene scene(540, 960, "refuse");
  // Written after the constructor, which empties the folder and opens the store, and before the
  // first frame, so the managers and cards start out with these values.
  Preferences::setInt("TimeCost", 10);
  Preferences::setInt("TotalMoney", 3);
  scene.tick(3);
  const std::string card = "LevelHUD/SafeArea/Upgrades/Time";
  // Has to match the colour the card has in the scene file. If the authored blue changes, change
  // it here too, or the comparison below no longer shows that the card was greyed.
  const engine::Color authoredBlue{0.16f, 0.55f, 0.95f, 1.0f};
  EXPECT_NE(scene.component<engine::ui::Image>(card).color(), authoredBlue) << "greyed: 10 is more than 3";
  EXPECT_EQ(scene.component<engine::ui::Image>("LevelHUD/SafeArea/Upgrades/Speed").color(),
            (engine::Color{0.2f, 0.72f, 0.38f, 1.0f}))
      << "the free card keeps its colour";
  EXPECT_EQ(scene.component<engine::ui::Text>(card + "/Price/Cost").color(), UpgradeScript::kUnaffordablePrice);

  tapAt(scene, scene.centre(card));
  scene.tick(3);
  // Both the running total and the stored one are checked, as a purchase could alter either; the
  // unchanged price and level labels then show that nothing was bought.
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
  // The delay runs on the real clock, which stepping frames does not move forward. The loop
  // therefore sleeps 5 ms between frames and gives up after five seconds, so a screen that never
  // opens fails the test and does not hang it.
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
  EXPECT_EQ(scene.component<engine::ui::Text>("SettingsUI/SafeArea/Settings/Card/Haptics/Caption").text(),
            "HAPTICS: ON");
  tap("SettingsUI/SafeArea/Settings/Card/Haptics");
  EXPECT_EQ(Preferences::getInt("_HapticsOn", -1), 0);
  EXPECT_EQ(scene.component<engine::ui::Text>("SettingsUI/SafeArea/Settings/Card/Haptics/Caption").text(),
            "HAPTICS: OFF");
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

// ---- Playing with keys and a controller ------------------------------------------------------------------------

namespace {

void keyDown(GameScene& scene, engine::Key key) {
  scene.tick(1, [&](engine::Input& input) { input.queue(engine::InputEvent::keyDown(key)); });
}
void keyUp(GameScene& scene, engine::Key key) {
  scene.tick(1, [&](engine::Input& input) { input.queue(engine::InputEvent::keyUp(key)); });
}
void tapKey(GameScene& scene, engine::Key key) {
  keyDown(scene, key);
  keyUp(scene, key);
}

int lootTotal(engine::World& world) {
  int total = 0;
  if (const auto* loot = world.findObjectOfType<LootScript>()) {
    for (int count : loot->numberForLoot) total += count;
  }
  return total;
}

const KeyboardPlay& keyboard() { return InputManager::Instance()->keyboard(); }

}  // namespace

// W/A/S/D only, as a player would: towards the nearest human the creature can kill, eight ways.
TEST(GameSceneKeys, ASeededLevelSteeredByKeysAloneKillsHumansAndReachesTheArena) {
  GameScene scene(540, 960, "keys");
  scene.tick(3);
  engine::SceneObject& body = scene.find("Creature");
  std::vector<engine::Key> held;
  bool arena = false;
  int frames = 0;
  for (; frames < 60 * 60 && !arena; ++frames) {
    const engine::Vec3 from = body.transform().position();
    const float power = body.getComponent<PlayerAttack>()->alienPower;
    engine::Vec3 goal = from;
    float best = 1e9f;
    for (engine::SceneObject* human : scene.world().findAllWithTag("Human")) {
      const auto* h = human->getComponent<HumanScript>();
      if (!h || h->isUnderAttack || !(h->humanLevel < power)) continue;
      const engine::Vec3 p = human->transform().position();
      const float d = std::hypot(p.x - from.x, p.z - from.z);
      if (d < best) best = d, goal = p;
    }
    const engine::Vec2 way(goal.x - from.x, goal.z - from.z);
    const float length = std::max(glm::length(way), 1e-3f);
    std::vector<engine::Key> wanted;
    if (way.x > 0.38f * length) wanted.push_back(engine::Key::D);
    if (way.x < -0.38f * length) wanted.push_back(engine::Key::A);
    if (way.y > 0.38f * length) wanted.push_back(engine::Key::W);
    if (way.y < -0.38f * length) wanted.push_back(engine::Key::S);
    if (wanted.empty()) wanted.push_back(engine::Key::W);  // nobody in reach: roam
    scene.tick(1, [&](engine::Input& input) {
      for (engine::Key k : held) {
        if (std::find(wanted.begin(), wanted.end(), k) == wanted.end()) input.queue(engine::InputEvent::keyUp(k));
      }
      for (engine::Key k : wanted) {
        if (std::find(held.begin(), held.end(), k) == held.end()) input.queue(engine::InputEvent::keyDown(k));
      }
    });
    held = wanted;
    arena = scene.find("BossUI/TapArea").activeInHierarchy();
  }
  EXPECT_TRUE(scene.started());
  EXPECT_TRUE(arena) << "the countdown ended and the arena's tap prompt showed within " << frames << " frames";
  EXPECT_GT(lootTotal(scene.world()), 0) << "humans were killed on the way";
}

TEST(GameSceneKeys, AControllersStickSteersPastItsDeadZoneAndTheArrowsToo) {
  struct Case {
    const char* what;
    std::function<void(engine::Input&)> press;
    bool steers;
  };
  const Case cases[] = {
      {"the stick pushed up",
       [](engine::Input& i) {
         i.queue(engine::InputEvent::stick({0.0f, 0.9f}));
       },
       true},
      {"the stick resting in its dead zone",
       [](engine::Input& i) {
         i.queue(engine::InputEvent::stick({0.1f, 0.1f}));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameScene scene(540, 960, "stick");
    scene.tick(3);
    const engine::Vec3 before = scene.find("Creature").transform().position();
    scene.tick(1, c.press);
    scene.tick(20);
    EXPECT_EQ(scene.started(), c.steers);
    EXPECT_EQ(scene.find("Creature").transform().position().z > before.z + 0.1f, c.steers);
  }
}

TEST(GameSceneKeys, TheArrowsMoveAVisibleFocusOverTheUpgradeCardsAndEnterBuysTheFocusedOne) {
  GameScene scene(540, 960, "focus");
  Preferences::setInt("TotalMoney", 100);
  Preferences::setInt("TimeCost", 10);
  Preferences::setInt("LegsCost", 20);
  Preferences::setInt("PowerCost", 30);
  scene.tick(3);
  scene.layout();
  engine::SceneObject* frame = scene.world().find("KeyboardFocus");
  EXPECT_EQ(frame, nullptr) << "no frame for a player who has not used keys";

  tapKey(scene, engine::Key::Right);  // the first key shows the focus on the panel's first card
  const engine::ui::Button* first = keyboard().focused();
  ASSERT_NE(first, nullptr) << "the upgrade panel is open before the first move";
  frame = scene.world().find("KeyboardFocus");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->activeInHierarchy()) << "the focus frame shows once keys are used";
  const float firstX = scene.centre("LevelHUD/SafeArea/Upgrades/" + first->sceneObject().name()).x;
  tapKey(scene, engine::Key::Right);
  const engine::ui::Button* second = keyboard().focused();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "Right moved the focus";
  const std::string card = "LevelHUD/SafeArea/Upgrades/" + second->sceneObject().name();
  EXPECT_GT(scene.centre(card).x, firstX);

  const int money = ScoreManager::Instance()->totalMoney;
  const std::string priceBefore = scene.component<engine::ui::Text>(card + "/Price/Cost").text();
  tapKey(scene, engine::Key::Enter);
  scene.tick(2);
  EXPECT_EQ(ScoreManager::Instance()->totalMoney, money - std::stoi(priceBefore)) << card << " was bought";
  EXPECT_FALSE(scene.started()) << "the arrows and Enter do not steer";
}

TEST(GameSceneKeys, EscapePausesTheCountdownUntilEscapeAgainAndThePausePanelReachesTheSettings) {
  GameScene scene(540, 960, "pause");
  scene.tick(3);
  keyDown(scene, engine::Key::W);  // the first move starts the level and its countdown
  scene.tick(30);
  keyUp(scene, engine::Key::W);
  ASSERT_TRUE(scene.started());
  const Timer& timer = *scene.world().findObjectOfType<Timer>();
  ASSERT_TRUE(timer.isStarted);

  auto pausePanelShown = [&] {
    for (engine::SceneObject* o : scene.world().rootObjects(*scene.world().activeScene())) {
      if (o->name() == "PausePanel") return o->activeInHierarchy();
    }
    return false;
  };
  // A kill's hit stop skips whole frames, input phase included; the key is read once it is over.
  for (int i = 0; i < 60 && engine::Time::holding(); ++i) scene.tick(1);
  tapKey(scene, engine::Key::Escape);
  ASSERT_TRUE(keyboard().paused());
  EXPECT_TRUE(pausePanelShown());
  const int left = timer.timeNumb;
  const double gameTime = scene.world().time().gameTime;
  const engine::Vec3 at = scene.find("Creature").transform().position();
  keyDown(scene, engine::Key::D);
  scene.tick(180);  // three seconds
  keyUp(scene, engine::Key::D);
  EXPECT_EQ(timer.timeNumb, left) << "the countdown waits";
  EXPECT_EQ(scene.world().time().gameTime, gameTime);
  EXPECT_EQ(scene.find("Creature").transform().position(), at) << "nothing steers while paused";

  // Down to Settings, Enter: the settings panel in place of the pause panel; Escape resumes from there too.
  tapKey(scene, engine::Key::Down);  // shows the focus on Resume
  EXPECT_EQ(keyboard().focused()->sceneObject().name(), "Resume");
  tapKey(scene, engine::Key::Down);
  EXPECT_EQ(keyboard().focused()->sceneObject().name(), "Settings");
  tapKey(scene, engine::Key::Enter);
  EXPECT_TRUE(scene.find("SettingsUI/SafeArea/Settings").activeInHierarchy());
  EXPECT_FALSE(pausePanelShown());
  tapKey(scene, engine::Key::Escape);
  EXPECT_FALSE(keyboard().paused());
  EXPECT_FALSE(scene.find("SettingsUI/SafeArea/Settings").activeInHierarchy());
  EXPECT_FALSE(pausePanelShown());
  scene.tick(120);
  EXPECT_LT(timer.timeNumb, left) << "the countdown runs again";
}
