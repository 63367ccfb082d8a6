/*
 * Claims the data folder for this process and words the messages for progress that cannot be
 * saved. The claim carries the lock, and an exit code is set just for the two refusals: a path
 * that is not a folder (2) and a folder held elsewhere (1).
 */
#include "persistence.hpp"

#include <cstdio>
#include <system_error>

#include "engine/log/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/ui/catalogue.hpp"

namespace app {

DataFolderClaim claimDataFolder(const std::filesystem::path& folder) {
  DataFolderClaim claim;
  std::error_code code;
  if (std::filesystem::exists(folder, code) && !std::filesystem::is_directory(folder, code)) {
    claim.exitCode = 2;
    claim.error = "the data folder '" + folder.string() + "' (--data-dir or TENDRILS_DATA_DIR) is not a folder";
    return claim;
  }
  engine::DataFolderLock::Status status{};
  claim.lock = engine::DataFolderLock::acquire(folder, status, claim.error);
  if (status == engine::DataFolderLock::Status::HeldElsewhere) {
    claim.exitCode = 1;
  } else if (status == engine::DataFolderLock::Status::Unavailable) {
    // Failing to get a lock for other reasons does not stop the game: the text goes to the log and
    // is cleared, so the claim comes back without an error.
    engine::log::warning("Data folder: " + claim.error + "; another copy of the game could share it");
    claim.error.clear();
  }
  return claim;
}

std::string savingNotice() {
  const std::string problem = engine::Preferences::savingProblem();
  return problem.empty() ? std::string() : engine::ui::format("Progress is not being saved: {}", {problem});
}

bool saveAtQuit() {
  if (engine::Preferences::save(engine::PreferenceStore::FlushMode::Final)) return true;
  std::fprintf(stderr, "tendrils: progress could not be saved: %s\n", engine::Preferences::savingProblem().c_str());
  return false;
}

}  // namespace app
