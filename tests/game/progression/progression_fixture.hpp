#pragma once
// A headless world with a steady 1/64 s frame (it sums exactly, so "one second later" is exactly 64 frames), an
// in-memory preference store, the game's static events cleared, and builders for the pieces the countdown, the
// upgrade panel and the unlock panel work with.
//
// The boss-fight component is real but switched off (its start hook reads a whole arena this fixture does not
// build); its switch routine still runs when the countdown starts it, and its first step is what the tests watch:
// the creature stops and the time-up banner shows. Tests stay within the switch's first 1.6 s.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/log/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/boss/BossModeScript.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameStatics.hpp"
#include "game/creature/PlayerController.hpp"
#include "game/crowd/LootScript.hpp"
#include "game/progression/ScoreManager.hpp"
#include "game/progression/Timer.hpp"
#include "support/registered_types.hpp"

namespace progressiontest {

inline constexpr float kFrame = 1.0f / 64.0f;
inline constexpr int kFramesPerSecond = 64;

inline engine::WorldSettings steadyFrames() {
  engine::WorldSettings settings;
  settings.firstFrameTime = kFrame;
  return settings;
}

class ProgressionTest : public ::testing::Test {
 protected:
  ProgressionTest() : world(steadyFrames()) {
    tests::registerAllTypes();
    engine::log::setConsoleEnabled(false);
    ResetGameStatics();
    engine::Preferences::install(nullptr);
    engine::Preferences::deleteAll();
    world.createEmptyScene("Test");
    GameManager::OnLevelStarted.add(this, [this] { ++levelStarts; });
  }
  ~ProgressionTest() override { ResetGameStatics(); }

  void runFrames(int count = 1) {
    for (int i = 0; i < count; ++i) world.tick(kFrame);
  }
  std::uint64_t frame() const { return world.frameCount(); }

  // ---- Building: everything goes under one inactive container, switched on at once by activate() ----
  engine::SceneObject& object(const std::string& name, engine::SceneObject* parent = nullptr) {
    if (!container_) container_ = &world.createObjectInScene(*world.activeScene(), "Level", false);
    engine::SceneObject& made = world.createObjectInScene(*world.activeScene(), name, true);
    made.transform().setParent(&(parent ? *parent : *container_).transform());
    return made;
  }
  void activate() { container_->setActive(true); }

  // The game manager, the creature, the boss fight (switched off) and its loot counters.
  void buildLevel() {
    object("GameManager").addComponent<GameManager>();
    // The boss fight finds the loot counters on creation, so they exist (and are switched on) first.
    engine::SceneObject& loot = world.createObject("Loot");
    loot.addComponent<LootScript>().setEnabled(false);
    engine::SceneObject& body = object("CharacterBody");
    body.setTag("CharacterBody");
    creature = &body.addComponent<PlayerController>();
    timeUp = &object("TimeUp");
    timeUp->setActive(false);
    bossMode = &object("BossMode").addComponent<BossModeScript>();
    bossMode->setEnabled(false);
    bossMode->player = &body;
    bossMode->timeUp = timeUp;
  }

  // The countdown display: a label over a background that carries an authored, paused, looping tween.
  Timer& buildTimer(int length) {
    engine::SceneObject& display = object("Timer");
    timeText = &object("TimeText", &display).addComponent<engine::ui::Text>();
    engine::SceneObject& background = object("TimerBg", &display);
    timerBg = &background.addComponent<engine::ui::Image>();
    timerBg->setColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    warningTween = &background.addComponent<engine::tween::TweenAnimation>();
    warningTween->kind = engine::tween::TweenKind::ScalePunch;
    warningTween->amount = engine::Vec3(0.2f);
    warningTween->loops = -1;
    warningTween->autoPlay = false;
    timer = &display.addComponent<Timer>();
    timer->timeText = timeText;
    timer->timerBg = timerBg;
    timer->timeNumb = length;
    timer->Color2 = kWarningColor;
    timer->bossMode = bossMode;
    return *timer;
  }

  // The player's first drive of the creature, as PlayerController records it.
  void firstMove() { creature->isStarted = true; }

  // The switch to the boss fight has begun: its routine runs on the boss component and the banner shows.
  bool bossSwitchStarted() const { return bossMode->runningRoutineCount() > 0 && timeUp->activeSelf(); }

  static constexpr engine::Color kWarningColor{1.0f, 0.2f, 0.1f, 1.0f};

  engine::World world;
  engine::log::LogCapture logs;
  int levelStarts = 0;

  PlayerController* creature = nullptr;
  BossModeScript* bossMode = nullptr;
  engine::SceneObject* timeUp = nullptr;
  Timer* timer = nullptr;
  engine::ui::Text* timeText = nullptr;
  engine::ui::Image* timerBg = nullptr;
  engine::tween::TweenAnimation* warningTween = nullptr;

 private:
  engine::SceneObject* container_ = nullptr;
};

}  // namespace progressiontest
