#include "engine/prefs/preference_store.hpp"

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "sqlite_database.hpp"
#include "stored_value.hpp"

namespace engine {

namespace {

using prefs::StoredValue;

// Lets the maps be searched with a string_view without building a std::string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using ValueMap = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

template <typename Kind>
const Kind* find(const ValueMap& values, std::string_view key) {
  const auto it = values.find(key);
  return it != values.end() ? std::get_if<Kind>(&it->second) : nullptr;
}

// Appends rather than `"'" + text + "'"`, which g++ 12 at -O3 flags with a false -Wrestrict.
std::string quoted(const std::filesystem::path& path) {
  std::string text(1, '\'');
  text.append(path.native()).push_back('\'');
  return text;
}

// e.g. 20240102T030405Z, so names sort by time.
std::string utcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool hasLog(const std::filesystem::path& file) {
  std::error_code code;
  const auto size = std::filesystem::file_size(file.string() + "-wal", code);
  return !code && size > 0;
}

// A free name `<name>.corrupt-<timestamp>[-N]` beside `file`, for it and its WAL (`<that>-wal`).
std::filesystem::path asideName(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const std::string stem = file.filename().string() + ".corrupt-" + utcTimestamp();
  fs::path aside = file.parent_path() / stem;
  for (int suffix = 2; fs::exists(aside) || fs::exists(aside.string() + "-wal"); ++suffix) {
    aside = file.parent_path() / (stem + "-" + std::to_string(suffix));
  }
  return aside;
}

// Renames `file` (and its WAL, so the pair stays readable together) to `aside`, or to a fresh aside name when
// `aside` is empty. The SQLite shared-memory index is rebuilt from the WAL, so it is simply removed.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
  namespace fs = std::filesystem;
  if (aside.empty()) aside = asideName(file);
  std::error_code code;
  fs::rename(file, aside, code);
  if (code) {
    error = code.message();
    return false;
  }
  const fs::path wal = file.string() + "-wal";
  if (hasLog(file)) {
    fs::rename(wal, aside.string() + "-wal", code);
  } else {
    fs::remove(wal, code);  // an empty one, as opening the file to check it leaves
  }
  fs::remove(file.string() + "-shm", code);
  return true;
}

// Renames only the WAL of `file` to `<aside>-wal` (a fresh aside name when `aside` is empty) and drops the index
// built from it; the main file stays. Returns false with `error` when the WAL stays in place.
bool moveLogAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
  namespace fs = std::filesystem;
  if (aside.empty()) aside = asideName(file);
  std::error_code code;
  fs::rename(file.string() + "-wal", aside.string() + "-wal", code);
  if (code) {
    error = code.message();
    return false;
  }
  fs::remove(file.string() + "-shm", code);
  return true;
}

// Opens `file`, first moving aside a write-ahead log that is not its own: one the byte check finds foreign, or one
// beside a file SQLite calls damaged when the file opens fine without it. The main file's progress is kept either
// way. `notice` gets what was done (for the log and the player), `aside` the name used.
prefs::OpenResult openOwn(const std::filesystem::path& file, int busyWaitMs, std::filesystem::path& aside,
                          std::string& notice) {
  prefs::OpenResult opened = prefs::SqliteDatabase::open(file, busyWaitMs);
  const bool foreign = opened.problem == prefs::OpenProblem::ForeignLog;
  if (!foreign && !(opened.problem == prefs::OpenProblem::Damaged && hasLog(file))) return opened;
  const std::string why = opened.reason;
  std::string error;
  if (!moveLogAside(file, aside, error)) {
    opened.problem = prefs::OpenProblem::Unavailable;
    opened.reason = "its write-ahead log is not its own (" + why + ") and cannot be moved aside: " + error;
    return opened;
  }
  prefs::OpenResult retried = prefs::SqliteDatabase::open(file, busyWaitMs);
  if (foreign || retried.problem == prefs::OpenProblem::None) {
    // The player is told what happened; the log says why as well.
    notice = "the write-ahead log beside the store " + quoted(file) + " was not the store's own; moved it to " +
             quoted(std::filesystem::path(aside.string() + "-wal")) + " and kept the progress the store holds";
    engine::log::error("Preferences: " + notice + " (" + (foreign ? why : "SQLite refused it: " + why) + ")");
  }
  return retried;
}

constexpr int kOpenBusyWaitMs = 1000;   // start-up may wait a moment for another process
constexpr int kFinalBusyWaitMs = 1000;  // so may the last write at quit
constexpr std::chrono::milliseconds kDefaultRetryInterval{3000};

}  // namespace

struct PreferenceStore::State {
  ValueMap values;
  KeySet dirty;  // keys whose memory value (or absence) the file does not have yet
  bool clearAll = false;
  // Rows in the file whose value this build cannot read; kept on disk and invisible, but a delete must reach them.
  KeySet unreadable;
  std::unique_ptr<prefs::SqliteDatabase> database;  // null for an in-memory store
  std::filesystem::path path;
  bool writeFailureReported = false;
  std::vector<prefs::Change> changes;  // reused by flush() to avoid allocating each frame
  // Set while the file cannot be used and play runs on the copy in memory: reopening is retried every
  // retryInterval, and the pending changes are written once it works.
  bool reopenPending = false;
  std::chrono::steady_clock::time_point nextReopen{};
  std::chrono::milliseconds retryInterval = kDefaultRetryInterval;
  std::string problem;  // why progress is not being saved right now; empty when it is
  std::string notice;   // what opening did to the files to keep progress (a file moved aside); empty when nothing
  // The file could not even be read at start, so play began from defaults: a value changed since (money earned on
  // top of 0) is not newer than the file's, and must not overwrite the progress the file holds.
  bool startedWithoutFile = false;

  void adopt(prefs::OpenResult& opened) {
    for (auto& [key, value] : opened.rows) {
      // What the player changed since is newer than the file; everything else comes from the file.
      if (clearAll || dirty.contains(key)) continue;
      values.insert_or_assign(std::move(key), std::move(value));
    }
    for (auto& key : opened.unreadableKeys) {
      if (!clearAll && !dirty.contains(key) && !values.contains(key)) unreadable.insert(std::move(key));
    }
  }

  template <typename Kind>
  void set(std::string_view key, Kind&& value) {
    if (auto it = values.find(key); it != values.end()) {
      it->second = std::forward<Kind>(value);
    } else {
      values.emplace(std::string(key), std::forward<Kind>(value));
    }
    if (!dirty.contains(key)) dirty.emplace(key);
    if (const auto it = unreadable.find(key); it != unreadable.end()) unreadable.erase(it);
  }
};

PreferenceStore::PreferenceStore(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::make_unique<State>()));
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file) {
  auto fallback = [](const std::string& why) {
    engine::log::error("Preferences: " + why + "; progress is kept in memory only and will be lost on quit");
    auto store = inMemory();
    store->state_->problem = why;
    return store;
  };
  // The environment is at fault, not the file: keep the file as it is, play on a copy in memory, retry.
  auto onCopy = [&file](const std::string& why) {
    auto state = std::make_unique<State>();
    state->path = file;
    state->reopenPending = true;
    state->problem = why;
    state->nextReopen = std::chrono::steady_clock::now() + state->retryInterval;
    prefs::OpenResult copy = prefs::SqliteDatabase::readCopy(file);
    if (copy.problem == prefs::OpenProblem::None) {
      state->adopt(copy);
    } else {
      state->startedWithoutFile = true;
    }
    engine::log::error("Preferences: " + why + "; playing on " +
                       (copy.problem == prefs::OpenProblem::None
                            ? "a copy in memory of its " + std::to_string(state->values.size()) + " value(s)"
                            : std::string("values in memory (the file cannot be read either)")) +
                       "; the file is left as it is and opening it is retried every " +
                       std::to_string(state->retryInterval.count() / 1000) + " s");
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(state)));
  };

  // Nothing below may throw out of open(): filesystem calls use error codes, and a throwing allocation is the only
  // thing left, which the catch turns into the fallback as well.
  try {
    if (file.empty()) return fallback("no store path was given");
    std::error_code code;
    if (file.has_parent_path()) {
      std::filesystem::create_directories(file.parent_path(), code);
      if (code) return onCopy("cannot create the folder for " + quoted(file) + ": " + code.message());
    }

    std::filesystem::path aside;
    std::string notice;
    prefs::OpenResult opened = openOwn(file, kOpenBusyWaitMs, aside, notice);
    if (opened.problem == prefs::OpenProblem::Busy || opened.problem == prefs::OpenProblem::Unavailable ||
        opened.problem == prefs::OpenProblem::ForeignLog) {
      auto store = onCopy(opened.problem == prefs::OpenProblem::Busy
                              ? "the store " + quoted(file) + " is in use by another process: " + opened.reason
                              : "cannot use the store " + quoted(file) + ": " + opened.reason);
      store->state_->notice = std::move(notice);
      return store;
    }
    if (opened.problem == prefs::OpenProblem::Damaged) {
      // The same aside name as its WAL, if that went first, so the pair stays together.
      std::string error;
      if (!moveAside(file, aside, error)) {
        return fallback("the store " + quoted(file) + " is unusable (" + opened.reason +
                        ") and cannot be moved aside: " + error);
      }
      notice = "the store " + quoted(file) + " is unusable (" + opened.reason + "); moved it to " + quoted(aside) +
               " and started a fresh store";
      engine::log::error("Preferences: " + notice);
      opened = prefs::SqliteDatabase::open(file, kOpenBusyWaitMs);
      if (opened.problem != prefs::OpenProblem::None) {
        return onCopy("cannot create a fresh store at " + quoted(file) + ": " + opened.reason);
      }
    }

    auto state = std::make_unique<State>();
    state->values.reserve(opened.rows.size());
    state->adopt(opened);
    if (!state->unreadable.empty()) {
      engine::log::warning("Preferences: " + std::to_string(state->unreadable.size()) + " value(s) in " + quoted(file) +
                           " are neither a 32-bit integer, a float nor a string; they read as absent");
    }
    state->database = std::move(opened.database);
    state->path = file;
    state->notice = std::move(notice);
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(state)));
  } catch (const std::exception& exception) {
    return fallback("opening " + quoted(file) + " failed: " + exception.what());
  }
}

PreferenceStore::~PreferenceStore() {
  if (hasPendingChanges() && !flush(FlushMode::Final)) {
    engine::log::error("Preferences: changes not written before closing " + quoted(state_->path) + " are lost");
  }
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* value = find<std::int32_t>(state_->values, key);
  return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
  const auto* value = find<float>(state_->values, key);
  return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
  const auto* value = find<std::string>(state_->values, key);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool PreferenceStore::hasKey(std::string_view key) const { return state_->values.contains(key); }

void PreferenceStore::setInt(std::string_view key, std::int32_t value) { state_->set(key, value); }
void PreferenceStore::setFloat(std::string_view key, float value) { state_->set(key, value); }
void PreferenceStore::setString(std::string_view key, std::string_view value) { state_->set(key, std::string(value)); }

void PreferenceStore::deleteKey(std::string_view key) {
  State& state = *state_;
  bool existed = false;
  if (const auto it = state.values.find(key); it != state.values.end()) {
    state.values.erase(it);
    existed = true;
  }
  if (const auto it = state.unreadable.find(key); it != state.unreadable.end()) {
    state.unreadable.erase(it);
    existed = true;
  }
  if (existed && !state.dirty.contains(key)) state.dirty.emplace(key);
}

void PreferenceStore::deleteAll() {
  State& state = *state_;
  state.values.clear();
  state.unreadable.clear();
  state.dirty.clear();
  state.clearAll = true;
}

bool PreferenceStore::flush(FlushMode mode) {
  State& state = *state_;
  if (state.reopenPending && !reopen(mode)) return !hasPendingChanges();
  if (!hasPendingChanges()) return true;
  if (state.database != nullptr) {
    state.changes.clear();
    for (const std::string& key : state.dirty) {
      const auto it = state.values.find(key);
      state.changes.push_back({key, it != state.values.end() ? &it->second : nullptr});
    }
    std::string error;
    if (!state.database->write(state.clearAll, state.changes, error, mode == FlushMode::Final ? kFinalBusyWaitMs : 0)) {
      state.problem = "cannot write to " + quoted(state.path) + ": " + error;
      if (!state.writeFailureReported) {
        engine::log::error("Preferences: cannot write " + std::to_string(state.changes.size()) + " change(s) to " +
                           quoted(state.path) + ": " + error + "; they stay pending and are retried");
        state.writeFailureReported = true;
      }
      return false;
    }
    state.problem.clear();
    if (state.writeFailureReported) {
      engine::log::info("Preferences: writing to " + quoted(state.path) + " works again");
      state.writeFailureReported = false;
    }
  }
  state.dirty.clear();
  state.clearAll = false;
  return true;
}

bool PreferenceStore::reopen(FlushMode mode) {
  State& state = *state_;
  const auto now = std::chrono::steady_clock::now();
  if (mode == FlushMode::Frame && now < state.nextReopen) return false;
  state.nextReopen = now + state.retryInterval;
  std::error_code code;
  if (state.path.has_parent_path()) std::filesystem::create_directories(state.path.parent_path(), code);
  std::filesystem::path aside;
  prefs::OpenResult opened = openOwn(state.path, mode == FlushMode::Final ? kFinalBusyWaitMs : 0, aside, state.notice);
  if (opened.problem != prefs::OpenProblem::None) {
    // A file found damaged now is not moved aside from here: what play changed stays pending in memory.
    state.problem = "cannot use the store " + quoted(state.path) + ": " + opened.reason;
    return false;
  }
  if (state.startedWithoutFile && !state.clearAll) {
    std::size_t kept = 0;
    for (const auto& row : opened.rows) {
      if (const auto it = state.dirty.find(row.first); it != state.dirty.end()) {
        state.dirty.erase(it);
        ++kept;
      }
    }
    if (kept > 0) {
      engine::log::warning("Preferences: the store " + quoted(state.path) +
                           " could not be read when the game started; its progress is kept, and this session's " +
                           "changes to " + std::to_string(kept) + " value(s) it already held are dropped");
    }
    state.startedWithoutFile = false;
  }
  state.adopt(opened);
  state.database = std::move(opened.database);
  state.reopenPending = false;
  state.problem.clear();
  engine::log::info("Preferences: the store " + quoted(state.path) + " can be used again; writing what is pending");
  return true;
}

bool PreferenceStore::hasPendingChanges() const { return state_->clearAll || !state_->dirty.empty(); }

bool PreferenceStore::isPersistent() const { return state_->database != nullptr; }

const std::filesystem::path& PreferenceStore::path() const { return state_->path; }

const std::string& PreferenceStore::savingProblem() const { return state_->problem; }

const std::string& PreferenceStore::recoveryNotice() const { return state_->notice; }

void PreferenceStore::setRetryInterval(std::chrono::milliseconds interval) {
  state_->retryInterval = interval;
  state_->nextReopen = std::chrono::steady_clock::now() + interval;
}

std::uint64_t PreferenceStore::committedTransactions() const {
  return state_->database != nullptr ? state_->database->commitCount() : 0;
}

}  // namespace engine
