#pragma once
// PreferenceStore: the persistent key/value store that holds the player's progress (money, level, prices...).
//
// Promises:
// - A key holds one value of one kind: a 32-bit integer, a 32-bit float or a UTF-8 string. Keys are case-sensitive
//   byte strings. A read returns the stored value only when the key holds that kind, otherwise the given default.
// - Reads and writes work on memory and are visible at once. A write only marks its key dirty; flush() puts every
//   pending set and delete on disk in one transaction, so after a crash the file holds either all or none of a flush.
// - A file store survives a killed process for everything flushed before the kill (SQLite in WAL mode,
//   synchronous=NORMAL: a power cut may lose the last flushes, never the file).
// - open() never throws and always returns a usable store. Only a file SQLite reports as corrupt or not a database
//   (or that fails its integrity check, or holds a foreign schema) is kept aside under a new name, reported with
//   engine::log::error, and replaced by a fresh store. Any other trouble (a full disk, a permission, an I/O error,
//   another process holding it) leaves the file as it is: play runs on a copy of its values in memory, the file is
//   reopened every few seconds, and what changed meanwhile is written once it works again. When the file could not
//   even be read at start, play began from defaults, so for keys the file already holds the file wins.
// - A write-ahead log that is not the store's own (another database's, one left after the main file was removed, or
//   one SQLite refuses beside a file that opens fine without it) is never applied: it is renamed to
//   `<name>.corrupt-<timestamp>-wal`, the main file's progress is kept, and it is said once, by engine::log::error
//   and recoveryNotice(). The store's own log, left by a crash or a kill, is replayed as always. How a log is
//   recognised as the store's own is told in sqlite_database.hpp (SqliteDatabase::foreignLog).
// - Not thread-safe, like the rest of the runtime. Moving a store is not supported; hold it by unique_ptr.
//
// Known limit: a NaN float reads back from memory but does not survive a reopen (SQLite stores NaN as NULL).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
 public:
  // Opens (creating the folder and the file as needed) the store at `file` and loads every value into memory.
  // A file that is not a SQLite database, fails PRAGMA integrity_check or holds anything but our kv table is renamed
  // to `<name>.corrupt-<UTC yyyymmddThhmmssZ>` beside it (its WAL too), untouched, and a fresh store takes its place.
  // A file that cannot be used for any other reason is left alone (see savingProblem()). Rows whose value is of no
  // known kind (NULL, BLOB, an integer beyond 32 bits) are kept on disk but read as absent.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file);
  // A store that keeps nothing after it is destroyed: for tests and as the fallback when no file can be used.
  static std::unique_ptr<PreferenceStore> inMemory();

  // Flushes what is pending (a failure is logged) and closes the file.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // --- Reading: the stored value when the key exists with that kind, else `defaultValue`.
  std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const;
  // True when the key holds a value of any kind.
  bool hasKey(std::string_view key) const;

  // --- Writing: in memory at once, on disk at the next flush(). A set may change the kind of an existing key.
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  // Removing a key that does not exist changes nothing and leaves nothing pending.
  void deleteKey(std::string_view key);
  void deleteAll();

  // --- Persisting
  enum class FlushMode {
    Frame,  // never waits: a file held by another process, or one not due for reopening, is retried later
    Final,  // at quit: reopens at once and waits a moment for another process's lock
  };
  // Writes every pending change in one transaction. Returns true when nothing is left pending. On failure the error
  // is logged (once until a flush succeeds again), memory keeps the new values and the changes stay pending, so the
  // next flush retries them. An in-memory store just clears its pending state.
  bool flush(FlushMode mode = FlushMode::Frame);
  // True after a set or delete that no flush has written yet. Cheap: the frame loop asks every frame.
  bool hasPendingChanges() const;

  // --- Diagnostics
  // Why progress is not reaching the file right now (a write failed, or the file cannot be opened); empty while it
  // is. The host shows this to the player.
  const std::string& savingProblem() const;
  // What opening (or reopening) did to the store's files to keep the progress usable: a foreign write-ahead log or
  // a damaged file moved aside, and where to. Empty when nothing was moved. The host shows it to the player once.
  const std::string& recoveryNotice() const;
  // How often a file that could not be opened is tried again (default 3 s); tests shorten it.
  void setRetryInterval(std::chrono::milliseconds interval);
  // False for an in-memory store, including the fallback after open() could not use any file.
  bool isPersistent() const;
  // The file behind the store; empty for an in-memory store.
  const std::filesystem::path& path() const;
  // Write transactions this store has committed to its file (counted by SQLite's commit hook, so a flush that
  // committed row by row would show here). Opening does not count.
  std::uint64_t committedTransactions() const;

 private:
  struct State;
  explicit PreferenceStore(std::unique_ptr<State> state);
  bool reopen(FlushMode mode);

  std::unique_ptr<State> state_;
};

}  // namespace engine
