#pragma once
// A message box on the desktop, for errors that end the program before it has a window: a player who started the
// game from a desktop menu has no terminal to read stderr in.
#include <string>

namespace engine::platform {

// Shows `text` under `title` with one button, and waits until the player dismisses it. Needs no window and no
// initialised video. False, at once, when no box can be shown (no display); callers say the same on stderr anyway.
bool showErrorMessageBox(const std::string& title, const std::string& text);

}  // namespace engine::platform
