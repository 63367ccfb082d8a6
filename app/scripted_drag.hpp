#pragma once
// A scripted drag for headless screenshot runs (--drag): the pointer goes down at `from` on frame 2 (the scene's
// first frame has run), moves in a straight line to `to` over the next kMoveFrames frames, one event a frame, and
// lifts on the frame after. It goes through the same input path as a finger, the UI's event routing included.
#include <cstdint>

#include "engine/math/types.hpp"

namespace app {

class InputService;

struct DragScript {
  engine::Vec2 from{0.0f};  // screen pixels, y up
  engine::Vec2 to{0.0f};
};

class ScriptedDrag {
 public:
  static constexpr std::uint64_t kPressFrame = 2;
  static constexpr std::uint64_t kMoveFrames = 30;

  ScriptedDrag(InputService& input, DragScript script) : input_(input), script_(script) {}
  // Between the input frame's start and the world's tick of frame `frame` (from 1).
  void beforeTick(std::uint64_t frame);

 private:
  InputService& input_;
  DragScript script_;
};

}  // namespace app
