#pragma once
// Where the runtime keeps the user's data (the preference store, local service logs).
//
// Resolution order, first match wins:
//   1. the --data-dir value from the command line, when given and not empty;
//   2. $TENDRILS_DATA_DIR, when set and not empty (taken as is, relative paths included);
//   3. $XDG_DATA_HOME/tendrils, when XDG_DATA_HOME is set and absolute (a relative one is ignored, as the
//      freedesktop base directory rules ask);
//   4. $HOME/.local/share/tendrils, when HOME is set and not empty;
//   5. <home>/.local/share/tendrils with the home folder of the user's account (the password database), as a
//      service or a `env -i` start has no HOME;
//   6. ./tendrils-data, relative to the working folder, with a warning: there is no home to write to.
// Nothing is created here; PreferenceStore::open creates the folder when it first needs it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Looks up an environment variable: nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Resolves against the process environment.
std::filesystem::path resolveDataFolder(std::optional<std::filesystem::path> commandLineOverride);
// The home folder of the process's user from the password database; nullopt when it has none.
using AccountHomeLookup = std::function<std::optional<std::string>()>;
std::optional<std::string> accountHomeFolder();

// Resolves against `environment` and `accountHome`, so callers (and tests) can supply their own.
std::filesystem::path resolveDataFolder(std::optional<std::filesystem::path> commandLineOverride,
                                        const EnvironmentLookup& environment,
                                        const AccountHomeLookup& accountHome = accountHomeFolder);

inline constexpr std::string_view kPreferencesFileName = "preferences.sqlite3";

// `<dataFolder>/preferences.sqlite3`.
std::filesystem::path preferencesFile(const std::filesystem::path& dataFolder);

inline constexpr std::string_view kLockFileName = "tendrils.lock";

// An exclusive lock on a data folder (flock on `<folder>/tendrils.lock`), so two copies of the game never write
// over each other's progress. Held until destroyed; the kernel drops it if the process dies.
class DataFolderLock {
 public:
  enum class Status {
    Acquired,
    HeldElsewhere,  // another copy holds it: refuse to run
    Unavailable,    // the lock file cannot be made (read-only or full folder): run, the store reports the rest
  };
  // Creates the folder and the lock file when needed. `error` says why on anything but Acquired.
  static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder, Status& status,
                                                 std::string& error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};

}  // namespace engine
