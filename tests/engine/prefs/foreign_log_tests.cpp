// The store never applies a write-ahead log that is not its own: SQLite replays any log whose checksums hold into
// any database, so a log of another store (or another program) beside the file, or one left after the file was
// removed, would overwrite the player's progress without a word. Such a log is moved aside, the progress in the main
// file is kept, and it is said once. The store's own log, as a kill leaves it, is still replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "fault_vfs.hpp"
#include "prefs_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_test::asideFiles;
using prefs_test::RawDatabase;
using prefs_test::readFile;
using prefs_test::TempFolder;
using prefs_test::writeFile;

std::string log(const fs::path& file) { return file.string() + "-wal"; }

// What a kill leaves: the main file and its log as they are while the writer still has them open (its log is
// not yet checkpointed into the main file).
struct Snapshot {
  std::string main;
  std::string wal;
};

// A store of the game with the given progress, written and left open so its log holds it.
Snapshot gameStoreLeftByAKill(const fs::path& file, int level, int coins) {
  auto store = PreferenceStore::open(file);
  store->setInt("level", level);
  store->setInt("coins", coins);
  EXPECT_TRUE(store->flush());
  Snapshot taken{readFile(file), readFile(log(file))};
  EXPECT_FALSE(taken.wal.empty());
  return taken;
}

// A database of another program in WAL mode, its changes only in its log; `before` runs before it turns to WAL.
Snapshot otherDatabaseLeftByAKill(const fs::path& file, const std::string& sql, const std::string& before = "") {
  RawDatabase other(file);
  if (!before.empty()) other.run(before);
  other.run("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;");
  other.run(sql);
  Snapshot taken{readFile(file), readFile(log(file))};
  EXPECT_FALSE(taken.wal.empty());
  return taken;
}

void place(const fs::path& file, const Snapshot& snapshot) {
  std::error_code ignored;
  fs::remove(file.string() + "-shm", ignored);
  writeFile(file, snapshot.main);
  writeFile(log(file), snapshot.wal);
}

constexpr const char* kAnotherProgram =
    "CREATE TABLE kv(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID;"
    "INSERT INTO kv VALUES ('level', 2), ('coins', 15);"
    "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES ('x', 1);";

struct Placement {
  const char* name;
  // Puts the store at `file` (progress level 3, 22 coins, closed cleanly unless it says otherwise) and the log
  // beside it; `scratch` is a folder for other databases.
  std::function<void(const fs::path& file, const fs::path& scratch)> make;
  bool foreign;      // the log must be moved aside
  int level, coins;  // what the store holds afterwards (0: absent)
  const char* why;   // part of the reason given for a foreign log
};

void PrintTo(const Placement& placement, std::ostream* out) { *out << placement.name; }

void gameStore(const fs::path& file) {
  auto store = PreferenceStore::open(file);
  store->setInt("level", 3);
  store->setInt("coins", 22);
}

// A store made before stores carried an identity: our kv table, user_version 0, WAL mode.
void storeWithoutIdentity(const fs::path& file) {
  RawDatabase old(file);
  old.run(
      "PRAGMA journal_mode = WAL; CREATE TABLE kv(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID;"
      "INSERT INTO kv VALUES ('level', 3), ('coins', 22);");
}

const Placement kPlacements[] = {
    {"AnotherGameStoresLog",
     [](const fs::path& file, const fs::path& scratch) {
       gameStore(file);
       const Snapshot other = gameStoreLeftByAKill(scratch / "other.sqlite3", 2, 15);
       writeFile(log(file), other.wal);
     },
     true, 3, 22, "not carrying the store's identity"},
    {"AnotherProgramsLog",
     [](const fs::path& file, const fs::path& scratch) {
       gameStore(file);
       writeFile(log(file), otherDatabaseLeftByAKill(scratch / "other.db", kAnotherProgram).wal);
     },
     true, 3, 22, "not carrying the store's identity"},
    {"ALogWithAnotherPageSize",
     [](const fs::path& file, const fs::path& scratch) {
       gameStore(file);
       writeFile(log(file),
                 otherDatabaseLeftByAKill(scratch / "other.db", kAnotherProgram, "PRAGMA page_size = 1024").wal);
     },
     true, 3, 22, "pages of 1024 bytes"},
    {"ALogLeftAfterTheMainFileWasRemoved",
     [](const fs::path& file, const fs::path&) {
       const Snapshot own = gameStoreLeftByAKill(file, 4, 30);
       std::error_code ignored;
       fs::remove(file.string() + "-shm", ignored);
       fs::remove(file, ignored);
       writeFile(log(file), own.wal);
     },
     true, 0, 0, "store file itself is missing"},
    {"ALogBesideAnEmptyMainFile",
     [](const fs::path& file, const fs::path& scratch) {
       writeFile(file, "");
       writeFile(log(file), gameStoreLeftByAKill(scratch / "other.sqlite3", 2, 15).wal);
     },
     true, 0, 0, "store file itself is missing"},
    // Without an identity the bytes cannot tell; SQLite then replays the log, the store finds a foreign schema, and
    // only the log goes: the main file opens fine without it.
    {"AnotherProgramsLogBesideAStoreWithoutIdentity",
     [](const fs::path& file, const fs::path& scratch) {
       storeWithoutIdentity(file);
       writeFile(log(file),
                 otherDatabaseLeftByAKill(scratch / "other.db", "CREATE TABLE scores(name TEXT, points INT);").wal);
     },
     true, 3, 22, "SQLite refused it"},
    // The store's own log, as a kill leaves it, is replayed.
    {"TheStoresOwnLogAfterAKill",
     [](const fs::path& file, const fs::path&) {
       gameStore(file);
       const Snapshot own = gameStoreLeftByAKill(file, 4, 30);
       place(file, own);
     },
     false, 4, 30, ""},
    {"TheOwnLogOfAStoreWithoutIdentity",
     [](const fs::path& file, const fs::path&) {
       Snapshot own;
       {
         RawDatabase old(file);
         old.run(
             "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
             "CREATE TABLE kv(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID;"
             "INSERT INTO kv VALUES ('level', 5), ('coins', 50);");
         own = Snapshot{readFile(file), readFile(log(file))};
       }
       place(file, own);
     },
     false, 5, 50, ""},
};

class ForeignLog : public ::testing::TestWithParam<Placement> {
 protected:
  TempFolder folder_;
  TempFolder scratch_;
  fs::path file_ = folder_ / "preferences.sqlite3";
};

TEST_P(ForeignLog, IsMovedAsideAndTheStoresOwnProgressKept) {
  const Placement& p = GetParam();
  p.make(file_, scratch_.path());
  const std::string placedLog = readFile(log(file_));
  ASSERT_FALSE(placedLog.empty());

  engine::log::LogCapture captured;
  auto store = PreferenceStore::open(file_);
  ASSERT_TRUE(store->isPersistent()) << store->savingProblem();
  EXPECT_EQ(store->savingProblem(), "");
  EXPECT_EQ(store->getInt("level"), p.level);
  EXPECT_EQ(store->getInt("coins"), p.coins);
  const std::vector<fs::path> aside = asideFiles(folder_.path());
  if (!p.foreign) {
    EXPECT_TRUE(aside.empty()) << aside.front();
    EXPECT_EQ(captured.countAt(engine::log::Level::Error), 0);
    EXPECT_EQ(store->recoveryNotice(), "");
  } else {
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(aside[0].filename().string(), std::regex(R"(preferences\.sqlite3\.corrupt-\d{8}T\d{6}Z-wal)")))
        << aside[0];
    EXPECT_TRUE(readFile(aside[0]) == placedLog) << "the foreign log is kept as it was";
    ASSERT_EQ(captured.countAt(engine::log::Level::Error), 1) << "said once";
    const std::string& notice = store->recoveryNotice();
    const std::string& logged = captured.messages().back().text;
    EXPECT_EQ(logged.find("Preferences: " + notice + " ("), 0u) << logged;
    EXPECT_NE(notice.find(aside[0].string()), std::string::npos) << notice;
    EXPECT_NE(logged.find(p.why), std::string::npos) << logged;
  }
  store->setInt("coins", p.coins + 1);
  ASSERT_TRUE(store->flush());
  store.reset();

  // Nothing of the foreign database reached the store, and the next start is a clean one.
  EXPECT_EQ(RawDatabase(file_).text("SELECT group_concat(name) FROM sqlite_schema"), "kv");
  captured.clear();
  auto again = PreferenceStore::open(file_);
  EXPECT_EQ(again->getInt("level"), p.level);
  EXPECT_EQ(again->getInt("coins"), p.coins + 1);
  EXPECT_EQ(again->recoveryNotice(), "");
  EXPECT_EQ(captured.countAt(engine::log::Level::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignLog, ::testing::ValuesIn(kPlacements),
                         [](const auto& row) { return std::string(row.param.name); });

// A foreign log that turns up while the store runs on a copy (the file could not be used at start) is caught when
// the store opens the file again.
TEST(ForeignLogOnReopen, IsMovedAsideWhenTheFileIsTriedAgain) {
  TempFolder folder;
  TempFolder scratch;
  const fs::path file = folder / "preferences.sqlite3";
  gameStore(file);
  const Snapshot other = gameStoreLeftByAKill(scratch / "other.sqlite3", 2, 15);
  prefs_test::FaultVfs vfs(folder.path().string());
  vfs.inject(prefs_test::Fault::Permission);
  std::unique_ptr<PreferenceStore> store;
  {
    engine::log::LogCapture quiet;
    store = PreferenceStore::open(file);
  }
  ASSERT_FALSE(store->isPersistent());
  store->setInt("gems", 7);
  writeFile(log(file), other.wal);
  vfs.inject(prefs_test::Fault::None);
  engine::log::LogCapture captured;
  ASSERT_TRUE(store->flush(PreferenceStore::FlushMode::Final));
  EXPECT_EQ(store->getInt("level"), 3);
  EXPECT_EQ(store->getInt("coins"), 22);
  EXPECT_EQ(asideFiles(folder.path()).size(), 1u);
  EXPECT_NE(store->recoveryNotice().find("not the store's own"), std::string::npos);
  EXPECT_EQ(captured.countContaining("not the store's own"), 1);
  store.reset();
  auto again = PreferenceStore::open(file);
  EXPECT_EQ(again->getInt("gems"), 7);
  EXPECT_EQ(again->getInt("coins"), 22);
}

}  // namespace
}  // namespace engine
