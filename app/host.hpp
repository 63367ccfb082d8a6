#pragma once
// The hosts that run the frame loop: headless (fixed frame time, no window) and windowed.
#include "command_line.hpp"

namespace app {

// Returns the process exit status.
int runHeadless(const Options& options);
int runWindowed(const Options& options);

}  // namespace app
