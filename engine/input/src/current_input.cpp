/*
 * A single process-wide pointer decides which Input readers see; while it is null, get() answers
 * with a static Input built on first use.
 */
#include "engine/input/current_input.hpp"

namespace engine {
namespace {
const Input*& installed() {
  static const Input* input = nullptr;
  return input;
}
}  // namespace

const Input& CurrentInput::get() {
  static const Input standIn;
  const Input* input = installed();
  return input ? *input : standIn;
}

const Input* CurrentInput::install(const Input* input) {
  const Input* previous = installed();
  installed() = input;
  return previous;
}

}  // namespace engine
