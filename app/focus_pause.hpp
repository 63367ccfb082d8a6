#pragma once
// FocusPause: the game stops while its window is unfocused or minimised, as a phone game does when sent to the
// background. Game time stands still (time scale 0, so countdowns, routines waiting on game seconds and physics
// all halt), the sound is muted, and the runtime's pause notice is raised once per change. Coming back restores
// the time scale the game had before.
namespace app {

class FocusPause {
 public:
  // Call with false on focus loss or minimising, true when the window is back; repeats are ignored.
  void setFocused(bool focused);
  bool paused() const { return paused_; }

 private:
  bool paused_ = false;
  float savedTimeScale_ = 1.0f;
};

}  // namespace app
