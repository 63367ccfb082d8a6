/*
 * Plays a scripted drag through the input service, one pointer event a frame.
 */
#include "scripted_drag.hpp"

#include "input_service.hpp"

namespace app {

void ScriptedDrag::beforeTick(std::uint64_t frame) {
  if (frame == kPressFrame) {
    input_.pointerDown(0, script_.from);
  } else if (frame > kPressFrame && frame <= kPressFrame + kMoveFrames) {
    // On frame 17 t is 15/30 = 0.5; it reaches 1 on frame 32, and the lift follows on 33.
    const float t = static_cast<float>(frame - kPressFrame) / static_cast<float>(kMoveFrames);
    input_.pointerMove(0, script_.from + (script_.to - script_.from) * t);
  } else if (frame == kPressFrame + kMoveFrames + 1) {
    input_.pointerUp(0, script_.to);
  }
}

}  // namespace app
