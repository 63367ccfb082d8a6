#pragma once
// Timer: the level's countdown, on the countdown display (a label over a background image). It idles until the
// creature is first driven (PlayerController::isStarted of the object tagged "CharacterBody"), then counts whole
// seconds down to zero and hands the level over to the boss fight.
//
// Timeline for a length of N >= 1 seconds at the first move (frame F):
// - F: the label drops from N to N - 1, the background starts easing to Color2 over N - 1 seconds (linear), the
//   level is started (GameManager::StartLevel, called once), and the count is running;
// - then one lower every second of game time: 0 shows at F + (N - 1) s, the boss-fight switch starts at F + N s;
// - the authored TweenAnimation on the background's object plays when the label turns to 5 (so never with N = 5,
//   at F itself with N = 6) and is killed when the switch starts.
// With N <= 0 the switch starts inside frame F, before the level-start call.
//
// The length is the authored timeNumb, replaced before the first frame by the stored "TimeUpgrade" (int seconds)
// when that key exists; TimeUpgrade() adds one second and stores the new length (only bought before the count
// starts, so the stored value is always a full length).
//
// The switch routine is hosted on the boss-fight component, not here: the switch hides this display, which would
// stop a routine hosted on it.
#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class BossModeScript;

class Timer : public engine::Component {
 public:
  // ---- Authored ----
  engine::Ref<engine::ui::Text> timeText;
  // Its scene object also carries the authored TweenAnimation (played at 5, killed at 0).
  engine::Ref<engine::ui::Image> timerBg;
  // Seconds left; before the count, the full length of the countdown.
  int timeNumb = 30;
  engine::Color Color2{1.0f, 0.0f, 0.0f, 1.0f};  // NOLINT(readability-identifier-naming)
  engine::Ref<BossModeScript> bossMode;

  // ---- State ----
  bool isStarted = false;

  // One more second of countdown: raises timeNumb, shows it and stores it under "TimeUpgrade".
  void TimeUpgrade();

  void onStart() override;
  void onUpdate() override;

 private:
  // Lowers the count once per second; at zero starts the switch and kills the background's tween.
  engine::Routine countdown();
  void showCount();
  void playBackgroundTween();
  void killBackgroundTween();
};
