/*
 * Picks the folder for the user's data and takes an exclusive lock on it. The one-argument
 * resolver hands the process environment to the three-argument one, which tries each candidate in
 * turn and creates nothing on disk. Locking is a separate step on whatever folder the caller
 * passes in; it creates that folder if needed and ties the lock's life to one open descriptor.
 */
#include "engine/prefs/data_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/log/log.hpp"

namespace engine {
namespace {

// Folds a variable set to "" into nullopt, so callers treat it like an unset one and go on to the
// next candidate.
std::optional<std::string> nonEmpty(const EnvironmentLookup& environment, std::string_view name) {
  std::optional<std::string> value = environment(name);
  if (value && value->empty()) value.reset();
  return value;
}

}  // namespace

std::filesystem::path resolveDataFolder(std::optional<std::filesystem::path> commandLineOverride) {
  return resolveDataFolder(std::move(commandLineOverride), [](std::string_view name) -> std::optional<std::string> {
    // A string_view need not end in a null byte, which getenv needs, hence the temporary string.
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  });
}

std::optional<std::string> accountHomeFolder() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no fixed limit; 16384 bytes then stand in.
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return std::nullopt;
  }
  // pw_dir points into the local buffer, so the text is copied out before that goes away.
  return std::string(found->pw_dir);
}

std::filesystem::path resolveDataFolder(std::optional<std::filesystem::path> commandLineOverride,
                                        const EnvironmentLookup& environment, const AccountHomeLookup& accountHome) {
  if (commandLineOverride && !commandLineOverride->empty()) return *commandLineOverride;
  if (auto folder = nonEmpty(environment, "TENDRILS_DATA_DIR")) return *folder;
  if (auto xdg = nonEmpty(environment, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / "tendrils";
  }
  if (auto home = nonEmpty(environment, "HOME")) return std::filesystem::path(*home) / ".local" / "share" / "tendrils";
  // An empty std::function throws when called, so a missing lookup counts as no home.
  if (auto home = accountHome ? accountHome() : std::nullopt; home && !home->empty()) {
    return std::filesystem::path(*home) / ".local" / "share" / "tendrils";
  }
  engine::log::warning(
      "Data folder: neither TENDRILS_DATA_DIR, XDG_DATA_HOME nor HOME is set and the account has no home folder; "
      "using ./tendrils-data");
  return "tendrils-data";
}

std::filesystem::path preferencesFile(const std::filesystem::path& dataFolder) {
  return dataFolder / kPreferencesFileName;
}

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder, Status& status,
                                                        std::string& error) {
  std::error_code code;
  // A failure here is not checked: the open below then fails too and reports its errno.
  if (!folder.empty()) std::filesystem::create_directories(folder, code);
  const std::filesystem::path file = folder / kLockFileName;
  // O_CLOEXEC matters because a flock lasts while any copy of the descriptor is open, so a program
  // started by exec could otherwise keep the folder locked.
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    status = Status::Unavailable;
    error = "cannot create the lock file '" + file.string() + "': " + std::strerror(errno);
    return nullptr;
  }
  int result = 0;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved first, as close may overwrite errno.
    const int why = errno;
    ::close(descriptor);
    if (why == EWOULDBLOCK) {
      status = Status::HeldElsewhere;
      error = "another copy of the game is already using the data folder '" + folder.string() + "'";
    } else {
      status = Status::Unavailable;
      error = "cannot lock '" + file.string() + "': " + std::strerror(why);
    }
    return nullptr;
  }
  status = Status::Acquired;
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

DataFolderLock::~DataFolderLock() { ::close(descriptor_); }  // closing releases the lock

}  // namespace engine
