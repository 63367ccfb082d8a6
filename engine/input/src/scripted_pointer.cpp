/*
 * Plays a queue of pointer actions into an Input, one frame of the front action per step() call.
 * The builder methods only append, checking against queuedPressed_, the state the pointer will
 * have once the queue has run; step() alone changes pressed_ and position_.
 */
#include "engine/input/scripted_pointer.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

ScriptedPointer& ScriptedPointer::press(const Vec2& at) {
  assert(!queuedPressed_ && "ScriptedPointer::press while already pressed");
  actions_.push_back(Action{.kind = Kind::Press, .target = at});
  queuedPressed_ = true;
  return *this;
}

ScriptedPointer& ScriptedPointer::dragTo(const Vec2& to, int frames) {
  assert(queuedPressed_ && "ScriptedPointer::dragTo while not pressed");
  // At least one frame, since step() divides by this count.
  actions_.push_back(Action{.kind = Kind::Drag, .target = to, .frames = std::max(frames, 1)});
  return *this;
}

ScriptedPointer& ScriptedPointer::hold(int frames) {
  if (frames > 0) actions_.push_back(Action{.kind = Kind::Hold, .frames = frames});
  return *this;
}

ScriptedPointer& ScriptedPointer::release() {
  assert(queuedPressed_ && "ScriptedPointer::release while not pressed");
  actions_.push_back(Action{.kind = Kind::Release});
  queuedPressed_ = false;
  return *this;
}

ScriptedPointer& ScriptedPointer::release(const Vec2& at) {
  assert(queuedPressed_ && "ScriptedPointer::release while not pressed");
  actions_.push_back(Action{.kind = Kind::Release, .target = at, .moveOnRelease = true});
  queuedPressed_ = false;
  return *this;
}

void ScriptedPointer::step(Input& input) {
  if (actions_.empty()) return;
  Action& action = actions_.front();
  switch (action.kind) {
    case Kind::Press:
      position_ = action.target;
      pressed_ = true;
      input.queue(InputEvent::pointerDown(id_, position_));
      break;
    case Kind::Drag: {
      if (action.elapsed == 0) action.from = position_;
      // Counts from 1 so the first frame already moves: 0 to 10 over 4 frames gives 2.5, 5, 7.5,
      // 10.
      const float t = static_cast<float>(action.elapsed + 1) / static_cast<float>(action.frames);
      // The last frame lands exactly on the target, free of rounding.
      position_ = action.elapsed + 1 == action.frames ? action.target : glm::mix(action.from, action.target, t);
      input.queue(InputEvent::pointerMove(id_, position_));
      break;
    }
    case Kind::Hold: break;
    case Kind::Release:
      // A plain release() has no target of its own, so it lifts at the current position.
      if (action.moveOnRelease) position_ = action.target;
      pressed_ = false;
      input.queue(InputEvent::pointerUp(id_, position_));
      break;
  }
  // Must come last: popping destroys the element that action refers to.
  if (++action.elapsed >= action.frames) actions_.pop_front();
}

}  // namespace engine
