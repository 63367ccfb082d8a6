// The process-wide store game code calls as a static service.
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/preferences.hpp"
#include "prefs_test_support.hpp"

namespace engine {
namespace {

using prefs_test::TempFolder;

// Leaves nothing installed for the next test.
class PreferencesService : public ::testing::Test {
 protected:
  // Tests in one program share the static service, so it is cleared before as well as after each
  // test, in case something outside this fixture left a store installed.
  void SetUp() override { Preferences::install(nullptr); }
  void TearDown() override { Preferences::install(nullptr); }
};

TEST_F(PreferencesService, WithNothingInstalledAnInMemoryStoreStandsIn) {
  EXPECT_FALSE(Preferences::current().isPersistent());
  Preferences::setInt("money", 10);
  Preferences::setFloat("volume", 0.5f);
  Preferences::setString("name", "Ada");
  EXPECT_EQ(Preferences::getInt("money"), 10);
  EXPECT_EQ(Preferences::getFloat("volume"), 0.5f);
  EXPECT_EQ(Preferences::getString("name"), "Ada");
  // The rule that kinds don't convert holds through the static calls too: "name" holds a string,
  // so the integer getter gives its default.
  EXPECT_EQ(Preferences::getInt("name", -1), -1);
  EXPECT_TRUE(Preferences::save());

  auto standIn = Preferences::install(nullptr);
  ASSERT_NE(standIn, nullptr) << "the stand-in is handed back like any other store";
  EXPECT_EQ(standIn->getInt("money"), 10);
  EXPECT_FALSE(Preferences::hasKey("money")) << "a new stand-in starts empty";
}

TEST_F(PreferencesService, CallsGoToTheInstalledStoreAndSaveFlushesIt) {
  TempFolder folder;
  const auto file = folder / "preferences.sqlite3";
  EXPECT_EQ(Preferences::install(PreferenceStore::open(file)), nullptr);
  ASSERT_TRUE(Preferences::current().isPersistent());

  Preferences::setInt("level", 3);
  Preferences::setString("gone", "x");
  Preferences::deleteKey("gone");
  EXPECT_TRUE(Preferences::hasPendingChanges());
  EXPECT_TRUE(Preferences::save());
  EXPECT_FALSE(Preferences::hasPendingChanges());
  // Two sets and a delete saved together make one transaction, not three.
  EXPECT_EQ(Preferences::current().committedTransactions(), 1u);
  // Opens a second store on the same file while the first is still installed, so the 3 must come
  // from disk and not from the installed store's memory.
  EXPECT_EQ(PreferenceStore::open(file)->getInt("level"), 3);

  // Leaves an unsaved change behind, so that the swap below can show that installing another store
  // doesn't flush the old one.
  Preferences::deleteAll();
  EXPECT_FALSE(Preferences::hasKey("level"));
  auto previous = Preferences::install(PreferenceStore::inMemory());
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(previous->path(), file);
  EXPECT_TRUE(previous->hasPendingChanges()) << "handed back unflushed";
  EXPECT_FALSE(Preferences::current().isPersistent());
}

}  // namespace
}  // namespace engine
