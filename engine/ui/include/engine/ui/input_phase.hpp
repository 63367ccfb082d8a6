#pragma once
// InputPhase: the world's input phase (a FrameService). Once per frame, at the input step of World::tick, it starts
// the Input's frame (with the frame's unscaled time step), applies the events the host queued since the last frame
// in their order and hands every pointer event to the world's UiEventSystem as it goes, so the UI and the game see
// the same pointer history at the same point of the frame. It marks each press the UI takes on the Input
// (Input::markPointerOnUi): a press whose topmost raycast target is not part of a Joystick (the joystick is the
// game's own steering surface). Screen events resize every canvas. Without a UiEventSystem no press is taken.
//
// One per world and Input; the Input must outlive it, and it must be removed from the world before it dies.
#include <vector>

#include "engine/input/input.hpp"
#include "engine/scene/world.hpp"

namespace engine::ui {

class InputPhase : public FrameService {
 public:
  InputPhase(World& world, Input& input) : world_(world), input_(input) {}
  void input() override;
  // The events applied in the last input phase, in order.
  const std::vector<InputEvent>& applied() const { return applied_; }

  // The screen facts the UI needs for the Input's current screen (size and safe area), now: hosts call this once
  // before the first scene loads, so its canvases are laid out for the real screen from their first frame.
  static void applyScreen(World& world, const Input& input);

 private:
  World& world_;
  Input& input_;
  std::vector<InputEvent> applied_;
};

}  // namespace engine::ui
