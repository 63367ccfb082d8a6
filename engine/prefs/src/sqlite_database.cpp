#include "sqlite_database.hpp"

#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <system_error>
#include <type_traits>

#include "engine/log/log.hpp"

namespace engine::prefs {
namespace {

// STRICT keeps each value's own type (ANY never converts 3.0 to 3); WITHOUT ROWID stores rows in the key's b-tree.
constexpr std::string_view kCreateTable = "CREATE TABLE kv(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";

// With a connection the text is that of its latest failed call, so call this before anything else
// runs on the same connection. The generic text for the code serves when SQLite could not even
// allocate a handle.
std::string describe(sqlite3* connection, int code) {
  const char* message = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
  return std::string(message) + " (code " + std::to_string(code) + ")";
}

// Only SQLite's own verdict on the content makes a file damaged; full disks, permissions and I/O errors are the
// environment's, and moving a healthy file aside for them would make the player's progress look wiped.
OpenProblem classify(int code) {
  // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
  // 0xff gives 5, SQLITE_BUSY.
  const int primary = code & 0xff;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return OpenProblem::Damaged;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return OpenProblem::Busy;
  return OpenProblem::Unavailable;
}

// The length is passed because a string_view need not end in a zero byte. On failure `raw` stays
// null, so `statement` ends up empty; a statement it held before is finalized either way.
int prepare(sqlite3* connection, std::string_view sql, Statement& statement, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  const int code = sqlite3_prepare_v3(connection, sql.data(), static_cast<int>(sql.size()), flags, &raw, nullptr);
  statement.reset(raw);
  return code;
}

// Steps a statement that returns no rows we need, leaving it ready to run again.
int runOnce(sqlite3_stmt* statement) {
  // The step's code is kept because it is the verdict callers need. Clearing the bindings drops
  // pointers to text bound with SQLITE_STATIC, and folding SQLITE_ROW into SQLITE_DONE leaves
  // callers one success value to compare with.
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_ROW ? SQLITE_DONE : code;
}

// Fetch the text before its byte count, since asking for text may convert the value and change its
// size. The count keeps embedded zero bytes, and a NULL column gives an empty string.
std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                         : std::string();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Runs a query and collects the first column of every row as text.
int collectFirstColumn(sqlite3* connection, std::string_view sql, std::vector<std::string>& out) {
  Statement statement;
  int code = prepare(connection, sql, statement);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) out.push_back(columnText(statement.get(), 0));
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Compares the existing kv table with the one we create. Returns an SQLite code; `mismatch` says what differs.
int checkTableShape(sqlite3* connection, std::string& mismatch) {
  Statement table;
  int code = prepare(
      connection, "SELECT type, ncol, wr, strict FROM pragma_table_list WHERE schema = 'main' AND name = 'kv'", table);
  if (code != SQLITE_OK) return code;
  code = sqlite3_step(table.get());
  // A missing row is reported as SQLITE_ERROR, which classify() maps to Unavailable, so the file
  // is not taken for damaged.
  if (code != SQLITE_ROW) return code == SQLITE_DONE ? SQLITE_ERROR : code;
  if (columnText(table.get(), 0) != "table") {
    mismatch = "kv is not a table";
  } else if (sqlite3_column_int(table.get(), 1) != 2) {
    mismatch = "kv does not have exactly two columns";
  } else if (sqlite3_column_int(table.get(), 2) != 1 || sqlite3_column_int(table.get(), 3) != 1) {
    mismatch = "kv is not a STRICT, WITHOUT ROWID table";
  }
  // A mismatch is a successful answer, not an SQLite failure, so callers must check the code first
  // and `mismatch` second.
  if (!mismatch.empty()) return SQLITE_OK;

  Statement columns;
  code = prepare(connection, "SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid", columns);
  if (code != SQLITE_OK) return code;
  struct Expected {
    std::string_view name;
    std::string_view type;
    int primaryKey;
  };
  constexpr Expected kExpected[] = {{"key", "TEXT", 1}, {"value", "ANY", 0}};
  for (const Expected& expected : kExpected) {
    code = sqlite3_step(columns.get());
    if (code != SQLITE_ROW) return code == SQLITE_DONE ? SQLITE_ERROR : code;
    if (columnText(columns.get(), 0) != expected.name ||
        !equalsIgnoringCase(columnText(columns.get(), 1), expected.type) ||
        sqlite3_column_int(columns.get(), 2) != expected.primaryKey) {
      mismatch = "kv columns are not (key TEXT PRIMARY KEY, value ANY)";
      break;
    }
  }
  return SQLITE_OK;
}

// ---- Reading a write-ahead log the way SQLite's recovery does (its file format is documented and stable).

std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// The log's running checksum over `bytes` (a multiple of 8), in the word order its magic number names.
void logChecksum(bool bigEndianWords, const unsigned char* bytes, std::size_t size, std::uint32_t& s0,
                 std::uint32_t& s1) {
  const auto word = [bigEndianWords](const unsigned char* p) {
    return bigEndianWords ? bigEndian32(p)
                          : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
                                std::uint32_t{p[0]};
  };
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    s0 += word(bytes + i) + s1;
    s1 += word(bytes + i + 4) + s0;
  }
}

constexpr std::size_t kLogHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::size_t kIdentityOffset = 60;  // user_version in the database header (page 1)

bool validPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

std::string numberText(std::uint32_t value) { return std::to_string(value); }

std::int32_t newIdentity() {
  std::random_device entropy;
  std::uniform_int_distribution<std::int32_t> pick(1, std::numeric_limits<std::int32_t>::max());
  return pick(entropy);
}

}  // namespace

std::string SqliteDatabase::foreignLog(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code code;
  const fs::path logPath = file.string() + "-wal";
  const auto logSize = fs::file_size(logPath, code);
  if (code || logSize == 0) return {};
  std::ifstream log(logPath, std::ios::binary);
  std::array<unsigned char, kLogHeaderSize> header{};
  if (!log.read(reinterpret_cast<char*>(header.data()), header.size())) return {};
  const std::uint32_t magic = bigEndian32(header.data());
  const std::uint32_t pageSize = bigEndian32(header.data() + 8);
  if ((magic & 0xfffffffeU) != 0x377f0682U || bigEndian32(header.data() + 4) != 3007000U || !validPageSize(pageSize)) {
    return {};  // SQLite ignores a log it cannot read as one and starts it afresh
  }
  const bool bigEndianWords = (magic & 1U) != 0;
  std::uint32_t s0 = 0;
  std::uint32_t s1 = 0;
  logChecksum(bigEndianWords, header.data(), 24, s0, s1);
  if (s0 != bigEndian32(header.data() + 24) || s1 != bigEndian32(header.data() + 28)) return {};

  // The main file's header: page size and identity. No main file, or an empty one, has nothing the log could
  // belong to (SQLite would replay it into a fresh database). A main file without a readable header is left to the
  // damage checks, which move it aside with its log.
  std::uint32_t mainPageSize = 0;
  std::uint32_t identity = 0;
  bool mainPresent = false;
  if (fs::file_size(file, code) > 0 && !code) {
    std::ifstream main(file, std::ios::binary);
    std::array<unsigned char, 100> mainHeader{};
    if (!main.read(reinterpret_cast<char*>(mainHeader.data()), mainHeader.size()) ||
        std::string_view(reinterpret_cast<const char*>(mainHeader.data()), 16) !=
            std::string_view("SQLite format 3\0", 16)) {
      return {};
    }
    mainPresent = true;
    mainPageSize = (std::uint32_t{mainHeader[16]} << 8) | mainHeader[17];
    if (mainPageSize == 1) mainPageSize = 65536;
    identity = bigEndian32(mainHeader.data() + kIdentityOffset);
  }

  // Walk the frames as SQLite's recovery does: valid while the salts match and the running checksum holds; only
  // frames up to the last commit count.
  std::vector<unsigned char> frame(kFrameHeaderSize + pageSize);
  std::uint64_t committedTransactions = 0;
  std::uint64_t transactionsWithoutIdentity = 0;
  std::uint32_t foreignIdentity = 0;
  bool pageOneWithIdentity = false;
  while (log.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
    const unsigned char* h = frame.data();
    if (std::memcmp(h + 8, header.data() + 16, 8) != 0 || bigEndian32(h) == 0) break;
    std::uint32_t f0 = s0;
    std::uint32_t f1 = s1;
    logChecksum(bigEndianWords, h, 8, f0, f1);
    logChecksum(bigEndianWords, h + kFrameHeaderSize, pageSize, f0, f1);
    if (f0 != bigEndian32(h + 16) || f1 != bigEndian32(h + 20)) break;
    s0 = f0;
    s1 = f1;
    if (bigEndian32(h) == 1) {
      const std::uint32_t carried = bigEndian32(h + kFrameHeaderSize + kIdentityOffset);
      if (carried == identity) {
        pageOneWithIdentity = true;
      } else {
        foreignIdentity = carried;
      }
    }
    if (bigEndian32(h + 4) != 0) {  // a commit frame ends a transaction
      ++committedTransactions;
      if (!pageOneWithIdentity) ++transactionsWithoutIdentity;
      pageOneWithIdentity = false;
    }
  }
  if (committedTransactions == 0) return {};  // nothing SQLite would replay
  const std::string holds = "holds " + std::to_string(committedTransactions) + " committed transaction(s)";
  if (!mainPresent) return "its write-ahead log " + holds + " but the store file itself is missing or empty";
  if (pageSize != mainPageSize) {
    return "its write-ahead log has pages of " + numberText(pageSize) + " bytes, the store " + numberText(mainPageSize);
  }
  if (identity == 0) return {};  // a file from before identities: nothing to tell its own log by
  if (transactionsWithoutIdentity > 0) {
    return "its write-ahead log " + holds + ", " + std::to_string(transactionsWithoutIdentity) +
           " of them not carrying the store's identity " + numberText(identity) +
           (foreignIdentity != 0 ? " (one carries " + numberText(foreignIdentity) + ")" : std::string());
  }
  return {};
}

namespace {

// Loads every row of the kv table into `result`; returns an SQLite code.
int loadRows(sqlite3* raw, OpenResult& result) {
  // Rows are appended, so callers clear `result` before a second try. In the switch, `continue`
  // goes to the next row, while `break` falls through to the unreadable keys; the key is moved out
  // only on the paths that continue.
  Statement statement;
  int code = prepare(raw, "SELECT key, value FROM kv", statement);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    std::string key = columnText(statement.get(), 0);
    switch (sqlite3_column_type(statement.get(), 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(statement.get(), 1);
        // The column is 64 bits wide: 2147483647 is loaded, while 2147483648 would not survive the
        // cast and is listed as unreadable.
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
          result.rows.emplace_back(std::move(key), static_cast<std::int32_t>(value));
          continue;
        }
        break;
      }
      case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(statement.get(), 1);
        // Infinities convert to float unchanged and are let through. A finite value beyond the
        // float range, such as 1e39, is refused because that cast is undefined.
        if (!std::isfinite(value) || std::fabs(value) <= FLT_MAX) {
          result.rows.emplace_back(std::move(key), static_cast<float>(value));
          continue;
        }
        break;
      }
      case SQLITE_TEXT: result.rows.emplace_back(std::move(key), columnText(statement.get(), 1)); continue;
      default: break;
    }
    result.unreadableKeys.push_back(std::move(key));
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

OpenResult SqliteDatabase::readCopy(const std::filesystem::path& file) {
  OpenResult result;
  const std::string immutable = "file:" + file.string() + "?immutable=1";
  const std::pair<const char*, int> attempts[] = {{file.c_str(), SQLITE_OPEN_READONLY},
                                                  {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}};
  for (const auto& [name, flags] : attempts) {
    // The first attempt may have failed partway through the table; without clearing, the second
    // would add the same keys again.
    result.rows.clear();
    result.unreadableKeys.clear();
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(name, &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owns the handle even when opening failed, and lives to the end of the iteration, so
    // describe() can still read the error from it.
    const Connection connection(raw);
    if (code == SQLITE_OK) code = loadRows(raw, result);
    if (code == SQLITE_OK) {
      result.problem = OpenProblem::None;
      return result;
    }
    result.problem = classify(code);
    result.reason = describe(raw, code);
  }
  result.rows.clear();
  result.unreadableKeys.clear();
  return result;
}

OpenResult SqliteDatabase::open(const std::filesystem::path& file, int busyWaitMs) {
  OpenResult result;
  auto fail = [&result](OpenProblem problem, std::string reason) {
    result.problem = problem;
    result.reason = std::move(reason);
    result.database.reset();
    result.rows.clear();
    result.unreadableKeys.clear();
    return std::move(result);
  };

  // Before SQLite reads anything: it would replay a foreign log into the file.
  if (std::string foreign = foreignLog(file); !foreign.empty()) return fail(OpenProblem::ForeignLog, foreign);

  std::unique_ptr<SqliteDatabase> database(new SqliteDatabase());
  sqlite3* raw = nullptr;
  int code =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  database->connection_.reset(raw);  // SQLite hands back a handle to close even when opening fails
  if (code != SQLITE_OK) return fail(classify(code), "cannot open it: " + describe(raw, code));
  sqlite3_busy_timeout(raw, busyWaitMs);
  // Closing the last connection checkpoints the log into the file: a file refused below must be moved aside as it
  // was, with its log beside it, so that waits until the file is accepted.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(raw, "main") == 1) return fail(OpenProblem::Unavailable, "it can only be opened read-only");

  // Validate before anything writes to the file, so a foreign database is moved aside untouched.
  std::vector<std::string> integrity;
  code = collectFirstColumn(raw, "PRAGMA integrity_check", integrity);
  if (code != SQLITE_OK) return fail(classify(code), "cannot read it: " + describe(raw, code));
  if (integrity.size() != 1 || integrity.front() != "ok") {
    return fail(OpenProblem::Damaged,
                "integrity check failed: " + (integrity.empty() ? std::string("no result") : integrity.front()));
  }

  std::vector<std::string> tables;
  code = collectFirstColumn(
      raw, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", tables);
  if (code != SQLITE_OK) return fail(classify(code), "cannot read its schema: " + describe(raw, code));
  bool hasTable = false;
  for (const std::string& name : tables) hasTable = hasTable || name == "kv";
  if (!hasTable && !tables.empty()) {
    std::string names;
    for (const std::string& name : tables) names += (names.empty() ? "" : ", ") + name;
    return fail(OpenProblem::Damaged, "it holds other tables (" + names + ") and no kv table");
  }
  if (hasTable) {
    std::string mismatch;
    code = checkTableShape(raw, mismatch);
    if (code != SQLITE_OK) return fail(classify(code), "cannot read its schema: " + describe(raw, code));
    if (!mismatch.empty()) return fail(OpenProblem::Damaged, "wrong schema: " + mismatch);
  }

  // The identity that ties the store's write-ahead log to it (see foreignLog). A fresh file gets it before it
  // switches to WAL, so it is in the main file from the start; a file from before identities gets it now and a
  // checkpoint puts it there.
  Statement statement;
  code = prepare(raw, "PRAGMA user_version", statement);
  if (code == SQLITE_OK) code = sqlite3_step(statement.get());
  if (code != SQLITE_ROW) return fail(classify(code), "cannot read its identity: " + describe(raw, code));
  std::int32_t identity = sqlite3_column_int(statement.get(), 0);
  statement.reset();
  const bool stamped = identity == 0;
  if (stamped) {
    identity = newIdentity();
    code = prepare(raw, "PRAGMA user_version = " + std::to_string(identity), statement);
    if (code == SQLITE_OK) code = runOnce(statement.get());
    if (code != SQLITE_DONE) return fail(classify(code), "cannot write its identity: " + describe(raw, code));
    statement.reset();
  }

  code = prepare(raw, "PRAGMA journal_mode = WAL", statement);
  if (code == SQLITE_OK) code = sqlite3_step(statement.get());
  if (code != SQLITE_ROW) return fail(classify(code), "cannot switch it to WAL: " + describe(raw, code));
  if (const std::string mode = columnText(statement.get(), 0); mode != "wal") {
    engine::log::warning("Preferences: '" + file.string() + "' runs in journal mode '" + mode +
                         "' instead of WAL; writes are slower but still safe");
  }
  statement.reset();

  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (stamped && hasTable) {
    code = prepare(raw, "PRAGMA wal_checkpoint(TRUNCATE)", statement);
    if (code == SQLITE_OK) code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return fail(classify(code), "cannot checkpoint its identity: " + describe(raw, code));
    statement.reset();
  }

  code = prepare(raw, "PRAGMA synchronous = NORMAL", statement);
  if (code == SQLITE_OK) code = runOnce(statement.get());
  if (code != SQLITE_DONE) return fail(classify(code), "cannot set synchronous: " + describe(raw, code));

  if (!hasTable) {
    code = prepare(raw, kCreateTable, statement);
    if (code == SQLITE_OK) code = runOnce(statement.get());
    if (code != SQLITE_DONE) return fail(classify(code), "cannot create the kv table: " + describe(raw, code));
  }
  statement.reset();

  constexpr unsigned kPersistent = SQLITE_PREPARE_PERSISTENT;
  struct Prepared {
    Statement& statement;
    std::string_view sql;
  };
  const std::string stampIdentity = "PRAGMA user_version = " + std::to_string(identity);
  const Prepared prepared[] = {
      {database->stampIdentity_, stampIdentity},
      {database->begin_, "BEGIN IMMEDIATE"},
      {database->commit_, "COMMIT"},
      {database->rollback_, "ROLLBACK"},
      {database->upsert_,
       "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {database->remove_, "DELETE FROM kv WHERE key = ?1"},
      {database->removeAll_, "DELETE FROM kv"},
  };
  for (const Prepared& entry : prepared) {
    code = prepare(raw, entry.sql, entry.statement, kPersistent);
    if (code != SQLITE_OK) return fail(classify(code), "cannot prepare its statements: " + describe(raw, code));
  }

  code = loadRows(raw, result);
  if (code != SQLITE_OK) return fail(classify(code), "cannot read its rows: " + describe(raw, code));
  statement.reset();

  sqlite3_commit_hook(
      raw,
      [](void* counter) {
        ++*static_cast<std::uint64_t*>(counter);
        return 0;  // zero lets the commit go ahead
      },
      &database->commits_);
  // Opening may wait for another process; a frame's flush does not, it retries next frame instead.
  sqlite3_busy_timeout(raw, 0);
  result.database = std::move(database);
  return result;
}

bool SqliteDatabase::write(bool clearAll, std::span<const Change> changes, std::string& error, int busyWaitMs) {
  sqlite3* connection = connection_.get();
  struct BusyWait {
    sqlite3* connection;
    int ms;
    ~BusyWait() {
      if (ms > 0) sqlite3_busy_timeout(connection, 0);
    }
  } busyWait{connection, busyWaitMs};
  if (busyWaitMs > 0) sqlite3_busy_timeout(connection, busyWaitMs);
  auto failed = [&](int code) {
    error = describe(connection, code);
    if (sqlite3_get_autocommit(connection) == 0) runOnce(rollback_.get());
    return false;
  };

  int code = runOnce(begin_.get());
  if (code != SQLITE_DONE) return failed(code);
  // Puts page 1, with the identity, into every transaction of the log (see foreignLog).
  if ((code = runOnce(stampIdentity_.get())) != SQLITE_DONE) return failed(code);
  if (clearAll && (code = runOnce(removeAll_.get())) != SQLITE_DONE) return failed(code);
  for (const Change& change : changes) {
    sqlite3_stmt* statement = change.value != nullptr ? upsert_.get() : remove_.get();
    code = sqlite3_bind_text64(statement, 1, change.key.data(), change.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code == SQLITE_OK && change.value != nullptr) {
      code = std::visit(
          [statement](const auto& value) {
            using Kind = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Kind, std::int32_t>) {
              return sqlite3_bind_int(statement, 2, value);
            } else if constexpr (std::is_same_v<Kind, float>) {
              return sqlite3_bind_double(statement, 2, static_cast<double>(value));
            } else {
              return sqlite3_bind_text64(statement, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
          },
          *change.value);
    }
    if (code == SQLITE_OK) code = runOnce(statement);
    if (code != SQLITE_DONE) {
      sqlite3_clear_bindings(statement);
      return failed(code);
    }
  }
  code = runOnce(commit_.get());
  if (code != SQLITE_DONE) return failed(code);
  return true;
}

}  // namespace engine::prefs
