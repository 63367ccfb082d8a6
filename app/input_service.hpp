#pragma once
// The process's input state: fed by the host (window events, or the autoplay driver's scripted pointer) and read by
// the game through PointerSource (and CurrentInput, for keys) and by the UI event system.
#include "engine/input/input.hpp"
#include "game/core/PointerSource.hpp"

namespace app {

class InputService {
 public:
  InputService();
  ~InputService();
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  engine::Input& input() { return input_; }
  // Pointer changes go to both the game's input and the UI of the current world, so a finger on a button is
  // seen by the button (and the game can ask whether it was over the UI). Positions: pixels, y up.
  void pointerDown(int id, engine::Vec2 position);
  void pointerMove(int id, engine::Vec2 position);
  void pointerUp(int id, engine::Vec2 position);
  // Screen size in pixels, for input and every canvas.
  void setScreen(int width, int height);
  // The live one; null when no host runs.
  static InputService* current();

 private:
  // The game's view of the primary pointer.
  class GamePointer : public PointerSource {
   public:
    explicit GamePointer(const engine::Input& input) : input_(input) {}
    bool pointerDown() const override { return input_.pointerDown(); }
    bool pointerHeld() const override { return input_.pointerHeld(); }
    bool pointerUp() const override { return input_.pointerUp(); }
    engine::Vec2 pointerPosition() const override { return input_.pointerPosition(); }
    float screenWidth() const override { return input_.screenSize().x; }

   private:
    const engine::Input& input_;
  };

  engine::Input input_;
  GamePointer pointer_{input_};
  InputService* previous_ = nullptr;
};

}  // namespace app
