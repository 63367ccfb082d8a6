#pragma once
// The SQLite file behind a PreferenceStore: opening with validation, loading every row, and writing one batch of
// changes per transaction. The store decides what to do when a file is unusable; this only reports why.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stored_value.hpp"

namespace engine::prefs {

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
  void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// One pending change: a value to upsert, or nullptr to delete the key.
struct Change {
  std::string_view key;
  const StoredValue* value;
};

class SqliteDatabase;

enum class OpenProblem {
  None,
  Damaged,      // SQLite says corrupt or not a database, the integrity check fails, or a foreign schema: move it aside
  Busy,         // another process holds the file: leave it alone and retry
  Unavailable,  // the environment is at fault (full disk, permission, I/O error): leave it alone and retry
  ForeignLog,   // the write-ahead log beside the file is not the file's own: move the log aside, then open again
};

struct OpenResult {
  std::unique_ptr<SqliteDatabase> database;  // set when problem == None
  OpenProblem problem = OpenProblem::None;
  std::string reason;
  std::vector<std::pair<std::string, StoredValue>> rows;
  // Rows that exist but hold no value we can read (NULL, BLOB, an integer beyond 32 bits): kept on disk, invisible.
  std::vector<std::string> unreadableKeys;
};

class SqliteDatabase {
 public:
  // Opens or creates the file (the folder must exist), validates it, switches to WAL and loads every row. Waits up
  // to `busyWaitMs` for another process's lock.
  static OpenResult open(const std::filesystem::path& file, int busyWaitMs);
  // Whether `<file>-wal` holds committed changes that are not the file's own, judged from the bytes alone, before
  // SQLite (which would replay any log with valid checksums into any database) sees it. Empty when there is no
  // log, when it is the file's own, or when SQLite would replay nothing from it; otherwise why it is foreign.
  //
  // The tie between a store and its log: every store carries a random non-zero identity in its header
  // (user_version), written into the main file when the store is made, and every write transaction writes it again,
  // so every transaction in the store's own log carries a copy of page 1 holding it. A log is foreign when the main
  // file is missing or empty, when its page size differs, or, for a file with an identity, when a committed
  // transaction in it lacks page 1 with that identity. The log's salts alone tie it to nothing: they are random
  // per log and never recorded in the main file. A file without an identity (made before identities, or by another
  // program) cannot be told apart this way; its log is accepted as before, and the store stamps the file at once.
  static std::string foreignLog(const std::filesystem::path& file);
  // Reads the rows of a file it may not write (read-only, and as an immutable file when even that fails): the copy
  // in memory that play continues on while the file cannot be used. `problem` is None when rows were read.
  static OpenResult readCopy(const std::filesystem::path& file);

  // Applies `changes` (after emptying the table when `clearAll`) in one transaction; rolls back on failure. Never
  // waits for another process's lock unless `busyWaitMs` says so: a frame retries next frame instead.
  bool write(bool clearAll, std::span<const Change> changes, std::string& error, int busyWaitMs = 0);

  std::uint64_t commitCount() const { return commits_; }

 private:
  SqliteDatabase() = default;

  // Declared first so the statements are finalized before the connection closes.
  Connection connection_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Statement upsert_;
  Statement remove_;
  Statement removeAll_;
  Statement stampIdentity_;  // PRAGMA user_version = <identity>, run in every write transaction
  std::uint64_t commits_ = 0;
};

}  // namespace engine::prefs
