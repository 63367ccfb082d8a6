#pragma once
// What a windowed start checks before it opens anything: faults that a player at a desktop would otherwise never
// learn of, because nothing but stderr would say so (or nothing at all, for a window on no display).
#include <functional>
#include <optional>
#include <string>

#include "command_line.hpp"

namespace app {

// What is said, on stderr and in a message box, when another copy of the game holds the data folder; `lockError`
// is the lock's own reason, naming the folder.
std::string secondCopyText(const std::string& lockError);

// Why no window can be opened: neither DISPLAY nor WAYLAND_DISPLAY names a display server (and SDL_VIDEODRIVER does
// not choose a driver of its own). Empty when a display is named. `environment` reads a variable, nullptr when unset.
std::string missingDisplayText(const std::function<const char*(const char*)>& environment);

// For a run that opens a window: the exit status (1) when it must not start, after saying why; nullopt to go on.
// A second copy on the same data folder is refused on stderr and in a message box; with no display at all the run
// ends at once instead of running invisibly.
std::optional<int> refuseWindowedStart(const Options& options);

}  // namespace app
