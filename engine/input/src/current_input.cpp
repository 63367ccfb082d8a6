#include "engine/input/current_input.hpp"

namespace engine {
namespace {
Input*& installed() {
  static Input* input = nullptr;
  return input;
}
}  // namespace

const Input& currentInput() {
  static const Input standIn;
  const Input* input = installed();
  return input ? *input : standIn;
}

Input* installInput(Input* input) {
  Input* previous = installed();
  installed() = input;
  return previous;
}

}  // namespace engine
