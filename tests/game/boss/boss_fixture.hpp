#pragma once
// A fresh headless world per test with real physics (Bullet) and the animation service, an in-memory preference
// store, the game's static events cleared, a seeded generator, a log capture, and the arena scene of
// boss_arena.hpp loaded through the build list. Times are measured from a mark (the switch, or the tap).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "boss_arena.hpp"
#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/application.hpp"
#include "game/core/GameStatics.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/core/StorageManager.hpp"
#include "support/registered_types.hpp"

namespace bosstest {

using engine::Preferences;

inline engine::WorldSettings steadyFrames() {
  engine::WorldSettings settings;
  settings.firstFrameTime = kFrame;
  return settings;
}

class BossTest : public ::testing::Test {
 protected:
  BossTest() {
    tests::registerAllTypes();
    engine::log::setConsoleEnabled(false);
    ResetGameStatics();
    Preferences::install(nullptr);
    Preferences::deleteAll();
    engine::random::seed(4321);
    world.service<engine::anim::AnimationService>();
    GameManager::OnLevelFailed.add(this, [this] { ++failures; });
    GameManager::OnLevelComplete.add(this, [this] { ++completions; });
  }
  ~BossTest() override { ResetGameStatics(); }

  // The authored arena is complete, so a fight that logs an error has gone wrong somewhere.
  void TearDown() override {
    for (const auto& message : logs.messages()) {
      EXPECT_NE(message.level, engine::log::Level::Error) << message.text;
    }
  }

  // Loads the scene and runs its first frame (the "before the first frame" hooks).
  Arena& load(ArenaOptions options = {}) {
    builder.emplace(world, std::move(options));
    EXPECT_TRUE(world.loadSceneNow(0));
    world.tick(kFrame);
    return arena();
  }
  // The result screens' button: a reload, carried out at the start of the next frame.
  Arena& restart() {
    arena().script->Restart();
    world.tick(kFrame);
    return arena();
  }
  Arena& arena() { return builder->arena(); }
  // The fight of the current load (also for scenes not made by the builder).
  BossModeScript& script() { return builder ? *arena().script : *world.findObjectOfType<BossModeScript>(); }

  // The kills of the level: one count per loot type in play ("HumanType" types).
  void gather(const std::vector<int>& counts) {
    ASSERT_EQ(arena().loot->numberForLoot.size(), counts.size());
    arena().loot->numberForLoot = counts;
  }

  // ---- Time ----
  double now() const { return world.time().gameTime; }
  void mark() { mark_ = now(); }
  double sinceMark() const { return now() - mark_; }
  void runFrames(int count) {
    for (int i = 0; i < count; ++i) world.tick(kFrame);
  }
  // The last frame that begins before `seconds` after the mark.
  void runUntilBefore(double seconds) {
    while (now() + kFrame < mark_ + seconds) world.tick(kFrame);
  }
  // The first frame that begins at or after `seconds` after the mark.
  void runUntilAfter(double seconds) {
    while (now() < mark_ + seconds) world.tick(kFrame);
  }
  // Frames until the fight has a result, at most `seconds`; true when it has one.
  bool runUntilOver(double seconds = 30.0) {
    const double end = now() + seconds;
    while (!script().isFightOver() && now() < end) world.tick(kFrame);
    return script().isFightOver();
  }

  // ---- The level's steps ----
  void startSwitch() {
    mark();
    script().startRoutine(script().StartBossMode());
  }
  // From the end of the countdown to the tap, 5.6 s later; the mark is then the tap.
  void switchAndTap() {
    startSwitch();
    runUntilAfter(5.6);
    mark();
    script().ClickToStartTheFight();
  }

  // Weapons whose first child was switched on, i.e. that were thrown.
  int thrownCount() {
    int thrown = 0;
    for (const auto& weapon : script().loot1) {
      if (weapon && weapon->child(0)->sceneObject().activeSelf()) ++thrown;
    }
    return thrown;
  }

  static int storedInt(std::string_view key) { return Preferences::getInt(key, -999); }
  static float storedFloat(std::string_view key) { return Preferences::getFloat(key, -999.0f); }

  engine::World world{steadyFrames()};
  engine::PhysicsService& physics{world.service<engine::PhysicsService>()};
  engine::log::LogCapture logs;
  std::optional<ArenaBuilder> builder;
  int failures = 0;
  int completions = 0;

 private:
  double mark_ = 0.0;
};

}  // namespace bosstest
