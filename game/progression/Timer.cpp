/*
 * Runs the countdown as a routine that onUpdate launches once, on the first frame in which the
 * tagged creature reports that it has started. timeNumb serves both as the upgradeable length and
 * as the running count, so the stored length is written only by TimeUpgrade and never by the
 * countdown. The routine drives the label, the ticks and the warning tween, and finally starts the
 * boss routine.
 */
#include "game/progression/Timer.hpp"

#include <string>

#include "engine/log/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/boss/BossModeScript.hpp"
#include "game/core/FeedbackCues.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/creature/PlayerController.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"

using engine::Preferences;
using VorlanLibrary::Core::VorlanTools;

namespace {

// The count turns the background's warning tween on when it shows this many seconds.
constexpr int kWarningSeconds = 5;

// A missing tween is logged and returned as nullptr, and both callers then skip it, so the
// countdown carries on without the warning.
engine::tween::TweenAnimation* backgroundTween(const engine::Ref<engine::ui::Image>& background) {
  auto* tween = background->getComponent<engine::tween::TweenAnimation>();
  if (!tween) {
    engine::log::error("Timer: the background '" + background->sceneObject().name() + "' has no TweenAnimation");
  }
  return tween;
}

}  // namespace

void Timer::onStart() {
  if (Preferences::hasKey(PreferenceKeys::TimeUpgrade)) timeNumb = Preferences::getInt(PreferenceKeys::TimeUpgrade);
  showCount();
}

void Timer::onUpdate() {
  if (isStarted) return;
  engine::SceneObject* body = world().findWithTag("CharacterBody");
  auto* creature = body ? body->getComponent<PlayerController>() : nullptr;
  if (!creature || !creature->isStarted) return;

  // The routine runs up to its first wait before startRoutine returns, so a length of 30 is
  // already 29 when the colour tween below reads it.
  startRoutine(countdown());
  // After the first decrement, so the background reaches Color2 exactly when the label shows 0.
  VorlanTools::ColorImageUI(timerBg->transform(), Color2, static_cast<float>(timeNumb));
  isStarted = true;
  GameManager::Instance()->StartLevel();
}

void Timer::TimeUpgrade() {
  timeNumb += 1;
  showCount();
  Preferences::setInt(PreferenceKeys::TimeUpgrade, timeNumb);
}

engine::Routine Timer::countdown() {
  for (;;) {
    // Zero is tested after the wait, not right after the decrement, so "0" stays on the label for
    // a full second. From 2: shows 1, waits, shows 0, waits, then starts the boss fight.
    if (timeNumb <= 0) {
      BossModeScript& boss = *bossMode;
      boss.startRoutine(boss.StartBossMode());
      killBackgroundTween();
      co_return;
    }
    timeNumb -= 1;
    showCount();
    if (timeNumb == kWarningSeconds) playBackgroundTween();
    // Ticks sound for 5, 4, 3, 2 and 1; the lower bound keeps 0 silent.
    if (timeNumb > 0 && timeNumb <= kWarningSeconds) FeedbackCues::PlaySound(eSounds::CountdownTick);
    co_await engine::waitSeconds(1.0f);
  }
}

void Timer::showCount() { timeText->setText(std::to_string(timeNumb)); }

void Timer::playBackgroundTween() {
  if (auto* tween = backgroundTween(timerBg)) tween->play();
}

void Timer::killBackgroundTween() {
  if (auto* tween = backgroundTween(timerBg)) tween->kill();
}

void game::detail::registerTimerTypes(engine::TypeRegistry& registry) {
  engine::registerType<Timer>(registry, "Timer", [](auto& t) {
    t.field("timeText", &Timer::timeText);
    t.field("timerBg", &Timer::timerBg);
    t.field("timeNumb", &Timer::timeNumb);
    t.field("Color2", &Timer::Color2);
    t.field("bossMode", &Timer::bossMode);
    t.field("isStarted", &Timer::isStarted);
  });
}
