#pragma once
// The hosts that run the frame loop: headless (fixed frame time, no window) and windowed.
#include "command_line.hpp"

namespace app {

// Returns the process exit status.
int runHeadless(const Options& options);
int runWindowed(const Options& options);
// Headless with an offscreen GL context, for --screenshot.
int runOffscreen(const Options& options);

}  // namespace app
