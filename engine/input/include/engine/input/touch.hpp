#pragma once
// One pressed pointer as the game sees it during a frame.
#include "engine/math/types.hpp"

namespace engine {

enum class TouchPhase {
  Began,       // went down this frame (it may also have moved since)
  Moved,       // held from an earlier frame and moved this frame
  Stationary,  // held from an earlier frame, no movement this frame
  Ended,       // released this frame; gone from the list next frame
};

struct Touch {
  // 0 is the mouse's left button; fingers use small ids from 1 up, reused once a finger lifts.
  int id = 0;
  Vec2 position{0.0f, 0.0f};       // screen pixels, y up, origin bottom-left
  Vec2 deltaPosition{0.0f, 0.0f};  // movement this frame, pixels
  TouchPhase phase = TouchPhase::Began;
  bool onUi = false;  // the UI took this press (it went down on a UI target): the game leaves it alone
};

}  // namespace engine
