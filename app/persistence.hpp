#pragma once
// The app's side of keeping progress: checking and locking the data folder before the store opens, the notice the
// host shows while saving fails, and the last write at quit.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/data_folder.hpp"

namespace app {

struct DataFolderClaim {
  std::unique_ptr<engine::DataFolderLock> lock;  // null when the folder could not be locked
  int exitCode = 0;                              // non-zero: refuse to run, with `error`
  std::string error;
};
// Refuses a data folder that names a file (exit 2: a bad command line or TENDRILS_DATA_DIR) or that another copy of
// the game holds (exit 1). A folder that cannot be locked for other reasons is used anyway with a warning.
DataFolderClaim claimDataFolder(const std::filesystem::path& folder);

// One line for the top of the screen while progress is not reaching the disk; empty while it is. What opening the
// store moved aside (a write-ahead log not its own, a damaged file) is said there for the first 20 seconds.
std::string savingNotice();

// Writes what is pending, waiting a moment for a lock. False, after saying why on stderr, when progress is lost.
bool saveAtQuit();

}  // namespace app
