/*
 * Stops and resumes game time and sound as the window loses and regains focus.
 */
#include "focus_pause.hpp"

#include "engine/audio/audio.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/time.hpp"

namespace app {

void FocusPause::setFocused(bool focused) {
  // A repeated focus loss must not get past this line: it would save the time scale of 0 set
  // below, and resuming would leave the game stopped.
  if (paused_ == !focused) return;
  paused_ = !focused;
  if (paused_) {
    savedTimeScale_ = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
  } else {
    engine::Time::setTimeScale(savedTimeScale_);
  }
  engine::Audio::device().setMuted(paused_);
  engine::log::info(paused_ ? "Paused: the window lost focus" : "Resumed");
  engine::Application::pauseNotice().raise(paused_);
}

}  // namespace app
