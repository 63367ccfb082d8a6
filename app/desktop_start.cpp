#include "desktop_start.hpp"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/message_box.hpp"
#include "engine/prefs/data_folder.hpp"

namespace app {

std::string secondCopyText(const std::string& lockError) {
  // Two lines: the message box does not wrap, and a terminal shows them as well.
  return lockError + ".\nClose that copy first, or start this one with --data-dir and another folder.";
}

std::string missingDisplayText(const std::function<const char*(const char*)>& environment) {
  const auto named = [&](const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
  };
  if (named("DISPLAY") || named("WAYLAND_DISPLAY") || named("SDL_VIDEODRIVER")) return {};
  return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
         "run with --headless to play without a window";
}

std::optional<int> refuseWindowedStart(const Options& options) {
  {
    // Only probed: the session takes the lock for good (and reports the other faults of the folder) once the window
    // is open. A copy started in between is still refused there, on stderr.
    std::optional<std::filesystem::path> override;
    if (options.dataDir) override = *options.dataDir;
    engine::DataFolderLock::Status status{};
    std::string error;
    const auto probe = engine::DataFolderLock::acquire(engine::resolveDataFolder(override), status, error);
    if (status == engine::DataFolderLock::Status::HeldElsewhere) {
      const std::string text = secondCopyText(error);
      std::fprintf(stderr, "tendrils: %s\n", text.c_str());
      engine::platform::showErrorMessageBox("Tendrils", text);
      return 1;
    }
  }
  if (const std::string text = missingDisplayText(std::getenv); !text.empty()) {
    std::fprintf(stderr, "tendrils: %s\n", text.c_str());
    return 1;
  }
  return std::nullopt;
}

}  // namespace app
