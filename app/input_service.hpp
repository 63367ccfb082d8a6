#pragma once
// The process's input state, fed by the host and read by the game.
#include "engine/input/input.hpp"

namespace app {

class InputService {
 public:
  InputService();
  ~InputService();
  engine::Input& input() { return input_; }
  // The live one (the game's pointer reads go here); null when no host runs.
  static InputService* current();

 private:
  engine::Input input_;
  InputService* previous_ = nullptr;
};

}  // namespace app
