#pragma once
// ScriptedPointer: the one scripted finger, for tests, --drag and the autoplay driver. Queue a gesture, then call
// step() once per frame before the world's tick; it queues the pointer events that frame calls for into the Input,
// exactly as the host's event pump would (so they reach the UI, the game and an input recording the same way).
//
// Each queued action takes whole frames, in queue order:
//   press(at)            1 frame: the pointer goes down at `at`;
//   dragTo(to, frames)   `frames` frames (at least 1): one move per frame along the straight line, reaching `to`
//                        on the last of them;
//   hold(frames)         `frames` frames without events;
//   release()            1 frame: the pointer goes up where it is;
//   release(at)          1 frame: the pointer goes up at `at` (the lift reports where the finger left);
//   tap(at)              press(at) then release() on the next frame.
// Actions that make no sense for the pointer's state (a press while pressed, a drag or release while up) are
// scripting bugs and assert.
#include <deque>

#include "engine/input/input.hpp"
#include "engine/math/types.hpp"

namespace engine {

class ScriptedPointer {
 public:
  // `id` 0 scripts the mouse; 1 and up script fingers.
  explicit ScriptedPointer(int id = 0) : id_(id) {}

  ScriptedPointer& press(const Vec2& at);
  ScriptedPointer& dragTo(const Vec2& to, int frames);
  ScriptedPointer& hold(int frames);
  ScriptedPointer& release();
  ScriptedPointer& release(const Vec2& at);
  ScriptedPointer& tap(const Vec2& at) { return press(at).release(); }

  // Queues this frame's events (if any) into `input`.
  void step(Input& input);
  // True once every queued action has run.
  bool done() const { return actions_.empty(); }
  bool pressed() const { return pressed_; }
  Vec2 position() const { return position_; }
  int id() const { return id_; }

 private:
  enum class Kind { Press, Drag, Hold, Release };
  struct Action {
    Kind kind = Kind::Hold;
    Vec2 target{0.0f, 0.0f};
    int frames = 1;
    int elapsed = 0;
    Vec2 from{0.0f, 0.0f};  // drag start, taken when the drag begins
    bool moveOnRelease = false;
  };

  int id_;
  std::deque<Action> actions_;
  // The state at the end of the queue, to validate actions when they are queued.
  bool queuedPressed_ = false;
  bool pressed_ = false;
  Vec2 position_{0.0f, 0.0f};
};

}  // namespace engine
