#pragma once
// The process's input, for code that reads keys, named buttons and axes without being handed an Input (game
// components). The host installs the Input it feeds; until then, and after it is removed, a stand-in with nothing
// pressed answers. Main thread only; the installed Input must outlive its installation.
#include "engine/input/input.hpp"

namespace engine {

// The installed Input, or the stand-in.
const Input& currentInput();
// nullptr returns to the stand-in. Returns the Input installed before, so a scope can put it back.
Input* installInput(Input* input);

}  // namespace engine
