#pragma once
// CurrentInput: the process's input state for components that read keys, the pointer's button or the screen size
// themselves (the prototypes and demo widgets). The host installs the Input it feeds; until then an idle stand-in
// answers (nothing pressed, the pointer at the origin, a zero screen). Main thread only; the installed Input must
// outlive its installation.
#include "engine/input/input.hpp"

namespace engine {

struct CurrentInput {
  static const Input& get();
  // nullptr returns to the stand-in. Returns the Input installed before, so a scope can put it back.
  static const Input* install(const Input* input);
};

}  // namespace engine
