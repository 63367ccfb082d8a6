// A file the store cannot use is kept aside untouched, reported, and replaced by a fresh store; play goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "prefs_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_test::asideFiles;
using prefs_test::numbered;
using prefs_test::RawDatabase;
using prefs_test::readFile;
using prefs_test::TempFolder;
using prefs_test::writeFile;

// A real store with enough rows to span many pages, then one page in the middle overwritten.
void writeStoreWithADamagedPage(const fs::path& file) {
  {
    // There is no flush: the store is destroyed at the end of this scope, and reading the file
    // back relies on the rows having been written by then.
    auto store = PreferenceStore::open(file);
    for (int i = 0; i < 2000; ++i) store->setString(numbered("key", i), std::string(40, 'v'));
  }
  std::string bytes = readFile(file);
  // 2000 values of 40 characters are 80,000 bytes before any overhead, so a file of 32,768 bytes
  // or less means the rows did not reach it.
  ASSERT_GT(bytes.size(), 8u * 4096u);
  // Overwrites bytes 16384 to 20479, the fifth page at a page size of 4096. The first page, with
  // the SQLite header, stays intact, so the file still looks like a database and the damage lies
  // deeper. The pattern is computed rather than random, so every run damages the file identically.
  for (std::size_t i = 4 * 4096; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
  writeFile(file, bytes);
}

// One way of spoiling the file: make leaves something unusable at the given path before the store
// opens it.
struct Damage {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* reasonFragment;  // part of the logged reason
};

class DamagedStore : public ::testing::TestWithParam<Damage> {
 protected:
  // Must stay declared before file_, whose initialiser uses it.
  TempFolder folder_;
  fs::path file_ = folder_ / "preferences.sqlite3";
};

TEST_P(DamagedStore, IsMovedAsideReportedAndReplacedByAFreshStore) {
  GetParam().make(file_);
  const bool wasFile = fs::is_regular_file(file_);
  const std::string original = wasFile ? readFile(file_) : std::string();

  // Capturing starts only after the damage is made, because one case opens a real store to build
  // its file and anything logged there would upset the count below.
  engine::log::LogCapture log;
  auto store = PreferenceStore::open(file_);

  const std::vector<fs::path> aside = asideFiles(folder_.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(
      std::regex_match(aside[0].filename().string(), std::regex(R"(preferences\.sqlite3\.corrupt-\d{8}T\d{6}Z)")))
      << aside[0];
  if (wasFile) {
    EXPECT_EQ(readFile(aside[0]), original) << "the damaged file is kept as it was";
  }

  ASSERT_EQ(log.countAt(engine::log::Level::Error), 1);
  const std::string& message = log.messages().back().text;
  EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
  EXPECT_NE(message.find(aside[0].string()), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().reasonFragment), std::string::npos) << message;

  ASSERT_TRUE(store->isPersistent());
  EXPECT_FALSE(store->hasKey("key1"));
  store->setInt("money", 5);
  ASSERT_TRUE(store->flush());
  // Closes the store before the file is opened again, so the 5 has to come from disk and not from
  // this object's memory.
  store.reset();
  log.clear();
  EXPECT_EQ(PreferenceStore::open(file_)->getInt("money"), 5);
  EXPECT_TRUE(log.messages().empty()) << "the fresh store opens cleanly";
}

// Each row fails for a different reason, from bytes that are no database at all to a schema that
// is nearly right, and the fragment proves that the intended check caught it.
const Damage kDamages[] = {
    {"GarbageBytes", [](const fs::path& f) { writeFile(f, std::string(3000, '\x5a') + "not a database"); },
     "not a database"},
    {"ATruncatedHeader", [](const fs::path& f) { writeFile(f, "SQLite format 3"); }, "not a database"},
    {"AnotherProgramsDatabase",
     [](const fs::path& f) {
       RawDatabase(f).run("CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1)");
     },
     "other tables (scores)"},
    {"AKvTableThatIsNotStrict",
     [](const fs::path& f) { RawDatabase(f).run("CREATE TABLE kv(key TEXT PRIMARY KEY, value ANY)"); }, "STRICT"},
    {"AKvTableWithOtherColumns",
     [](const fs::path& f) {
       // STRICT and WITHOUT ROWID are both present here, so only the column name is left to object
       // to.
       RawDatabase(f).run("CREATE TABLE kv(key TEXT PRIMARY KEY, data BLOB) STRICT, WITHOUT ROWID");
     },
     "columns"},
    {"ADamagedPage", writeStoreWithADamagedPage, "malformed"},
    // Every page reads fine, but the index no longer matches its table: only the integrity check sees it.
    {"AnIndexThatDisagreesWithItsTable",
     [](const fs::path& f) {
       // The index is built on value and then its stored definition is rewritten to say key, which
       // writable_schema permits. Its entries still hold 1 and 2 while the integrity check looks
       // for 'a' and 'b'.
       RawDatabase(f).run(
           "CREATE TABLE kv(key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID;"
           "INSERT INTO kv VALUES ('a', 1), ('b', 2); CREATE INDEX kv_value ON kv(value);"
           "PRAGMA writable_schema = ON;"
           "UPDATE sqlite_schema SET sql = 'CREATE INDEX kv_value ON kv(key)' WHERE name = 'kv_value'");
     },
     "integrity check failed: row 1 missing from index kv_value"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DamagedStoreNaming, TwoDamagedFilesInOneSecondAreBothKept) {
  TempFolder folder;
  const fs::path file = folder / "preferences.sqlite3";
  engine::log::LogCapture log;
  writeFile(file, std::string(5000, 'a'));
  // The returned store is dropped at once, so the file is closed before the next line writes over
  // the fresh store. The two opens normally fall within the same second, where names built from
  // the time alone would collide.
  PreferenceStore::open(file);
  writeFile(file, std::string(5000, 'b'));
  PreferenceStore::open(file);

  std::vector<std::string> contents;
  for (const fs::path& path : asideFiles(folder.path())) contents.push_back(readFile(path));
  // Sorted so that the comparison does not depend on the order in which the files are listed.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string(5000, 'a'), std::string(5000, 'b')}));
}

TEST(UnusableFolder, AFolderThatCannotBeCreatedFallsBackToMemory) {
  TempFolder folder;
  // A regular file in the middle of the path makes creating the folder fail even for root, which a
  // permission change would not.
  writeFile(folder / "blocker", "a file where the data folder should be");
  const fs::path file = folder / "blocker" / "data" / "preferences.sqlite3";

  engine::log::LogCapture log;
  auto store = PreferenceStore::open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->isPersistent());
  ASSERT_EQ(log.countAt(engine::log::Level::Error), 1);
  EXPECT_TRUE(log.contains(file.string()));
  store->setInt("money", 3);
  // The folder may become usable later: the change stays pending (and the player is told) rather than dropped.
  EXPECT_FALSE(store->flush());
  EXPECT_NE(store->savingProblem().find("cannot create the folder"), std::string::npos);
  EXPECT_EQ(store->getInt("money"), 3);
}

TEST(UnusableFolder, ADamagedFileInAReadOnlyFolderFallsBackToMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder folder;
  const fs::path data = folder / "data";
  fs::create_directories(data);
  const fs::path file = data / "preferences.sqlite3";
  writeFile(file, std::string(4096, 'x'));
  // Read and execute still let the damaged file be opened and read, but without write permission
  // on the folder it can be neither renamed nor replaced.
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);

  engine::log::LogCapture log;
  auto store = PreferenceStore::open(file);
  // Permissions come back straight after the open, so the temporary folder can be cleaned up
  // whatever the checks below find.
  fs::permissions(data, fs::perms::owner_all);
  EXPECT_FALSE(store->isPersistent());
  EXPECT_EQ(log.countAt(engine::log::Level::Error), 1);
  EXPECT_EQ(readFile(file), std::string(4096, 'x')) << "left where it was";
}

}  // namespace
}  // namespace engine
