// The store against a troubled machine, through a fault-injecting VFS: a full disk, an I/O error, a refused
// permission or another process's lock is the environment's fault, never a reason to move a healthy file aside.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "fault_vfs.hpp"
#include "prefs_test_support.hpp"

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::prefs_test::Fault;
using engine::prefs_test::FaultVfs;
using engine::prefs_test::RawDatabase;
using engine::prefs_test::TempFolder;

namespace {

int filesBeside(const fs::path& file) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    count += entry.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
  }
  return count;
}

void storeProgress(const fs::path& file) {
  auto store = PreferenceStore::open(file);
  store->setInt("money", 42);
  store->setString("name", "kept");
  ASSERT_TRUE(store->flush());
}

struct StartFault {
  const char* name;
  Fault fault;
  bool copyReadable;  // whether the values can still be read while the fault lasts
};

class FaultAtStart : public ::testing::TestWithParam<StartFault> {};

}  // namespace

TEST_P(FaultAtStart, KeepsTheFilePlaysOnACopyAndWritesWhatChangedOnceTheFileWorks) {
  TempFolder folder;
  const fs::path file = folder / "preferences.sqlite3";
  storeProgress(file);
  FaultVfs vfs(folder.path().string());
  vfs.inject(GetParam().fault);
  {
    engine::log::LogCapture log;
    auto store = PreferenceStore::open(file);
    EXPECT_EQ(filesBeside(file), 0) << "a healthy file was moved aside";
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(store->isPersistent());
    EXPECT_NE(store->savingProblem().find("cannot use the store"), std::string::npos) << store->savingProblem();
    EXPECT_TRUE(log.contains("the file is left as it is and opening it is retried every 3 s"));
    EXPECT_EQ(store->getInt("money"), GetParam().copyReadable ? 42 : 0);

    store->setInt("level", 3);
    // The game adds this session's earnings to what it read: the stored 42, or 0 when the file could not be read.
    store->setInt("money", store->getInt("money") + 5);
    EXPECT_FALSE(store->flush());  // not due yet, and the file still fails
    store->setRetryInterval(std::chrono::milliseconds(0));
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->hasPendingChanges());

    vfs.inject(Fault::None);  // the space or the permission comes back
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->savingProblem(), "");
    // A value built on the file's own is newer than the file; one built on a default while the file could not be
    // read is not, and must not replace the progress the file holds.
    const int money = GetParam().copyReadable ? 47 : 42;
    EXPECT_EQ(store->getInt("money"), money);
    EXPECT_TRUE(log.contains("can be used again"));
    EXPECT_EQ(log.contains("its progress is kept"), !GetParam().copyReadable);
  }
  // A later start finds the old progress and what was played meanwhile.
  auto later = PreferenceStore::open(file);
  EXPECT_EQ(later->getInt("money"), GetParam().copyReadable ? 47 : 42);
  EXPECT_EQ(later->getString("name"), "kept");
  EXPECT_EQ(later->getInt("level"), 3);
  EXPECT_EQ(filesBeside(file), 0);
}

INSTANTIATE_TEST_SUITE_P(Environment, FaultAtStart,
                         ::testing::Values(StartFault{"FullDisk", Fault::Full, true},
                                           StartFault{"IoError", Fault::IoError, false},
                                           StartFault{"PermissionRefused", Fault::Permission, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FaultDuringPlay, AFullDiskKeepsChangesPendingAndSaysSoUntilAWriteWorksAgain) {
  TempFolder folder;
  const fs::path file = folder / "preferences.sqlite3";
  FaultVfs vfs(folder.path().string());
  auto store = PreferenceStore::open(file);
  ASSERT_TRUE(store->isPersistent());
  vfs.inject(Fault::Full);
  store->setInt("money", 7);
  EXPECT_FALSE(store->flush());
  EXPECT_NE(store->savingProblem().find("database or disk is full"), std::string::npos) << store->savingProblem();
  // Quitting while the disk is still full: the last attempt fails too and says so.
  EXPECT_FALSE(store->flush(PreferenceStore::FlushMode::Final));
  vfs.inject(Fault::None);
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(store->savingProblem(), "");
  EXPECT_EQ(RawDatabase(file).text("SELECT value FROM kv WHERE key = 'money'"), "7");
}

TEST(FaultDuringPlay, AStoreLockedByAnotherProcessNeverMakesAFrameWait) {
  TempFolder folder;
  const fs::path file = folder / "preferences.sqlite3";
  FaultVfs vfs(folder.path().string());
  auto store = PreferenceStore::open(file);
  ASSERT_TRUE(store->isPersistent());

  RawDatabase other(file);
  other.run("BEGIN IMMEDIATE");  // another process holds the write lock
  const int sleepsBefore = vfs.sleeps();
  for (int frame = 0; frame < 30; ++frame) {
    store->setInt("frame", frame);
    EXPECT_FALSE(store->flush());
  }
  EXPECT_EQ(vfs.sleeps(), sleepsBefore) << "a frame waited for the lock";
  EXPECT_NE(store->savingProblem().find("database is locked"), std::string::npos) << store->savingProblem();
  other.run("COMMIT");
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(RawDatabase(file).text("SELECT value FROM kv WHERE key = 'frame'"), "29");
}

TEST(FaultDuringPlay, AStoreHeldExclusivelyAtStartIsReadAsACopyRetriedWithoutWaitingAndThenWritten) {
  TempFolder folder;
  const fs::path file = folder / "preferences.sqlite3";
  storeProgress(file);
  FaultVfs vfs(folder.path().string());
  auto other = std::make_unique<RawDatabase>(file);
  other->run("PRAGMA locking_mode = EXCLUSIVE");
  other->run("BEGIN EXCLUSIVE");
  auto store = PreferenceStore::open(file);
  EXPECT_FALSE(store->isPersistent());
  EXPECT_EQ(store->getInt("money"), 42);  // the copy in memory still shows the progress
  store->setRetryInterval(std::chrono::milliseconds(0));
  store->setInt("money", 43);
  const int sleepsBefore = vfs.sleeps();
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(vfs.sleeps(), sleepsBefore);
  other->run("COMMIT");
  other.reset();
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(PreferenceStore::open(file)->getInt("money"), 43);
}

TEST(FaultAtStartFolder, AFolderInThePlaceOfTheFileIsLeftAloneAndPlayRunsInMemory) {
  TempFolder folder;
  const fs::path file = folder / "preferences.sqlite3";
  fs::create_directories(file / "inside");
  engine::log::LogCapture log;
  auto store = PreferenceStore::open(file);
  EXPECT_TRUE(fs::is_directory(file / "inside"));
  EXPECT_EQ(filesBeside(file), 0);
  EXPECT_FALSE(store->isPersistent());
  EXPECT_NE(store->savingProblem().find("unable to open database file"), std::string::npos) << store->savingProblem();
}
