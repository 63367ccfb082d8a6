// What game code sees of a store: kinds, defaults, overwrites, deletes and the pending state. Every case runs on an
// in-memory store and on a file store, which must behave the same before anything is reopened.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "prefs_test_support.hpp"

namespace engine {
namespace {

using prefs_test::TempFolder;

struct StoreKind {
  const char* name;
  bool persistent;
};

class StoreSemantics : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    // GoogleTest builds a new fixture for each test, so the file store starts in an empty folder
    // and no keys carry over from one case to the next.
    store_ =
        GetParam().persistent ? PreferenceStore::open(folder_ / "preferences.sqlite3") : PreferenceStore::inMemory();
    // A fatal failure here keeps the test body from running, so a case can't pass on the wrong
    // backend.
    ASSERT_EQ(store_->isPersistent(), GetParam().persistent);
  }

  // Members are destroyed in reverse order, so the store is gone before the folder that holds its
  // file is removed. Keep this one declared first.
  TempFolder folder_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(StoreSemantics, MissingKeysReadAsTheGivenDefaultOfEachKind) {
  PreferenceStore& store = *store_;
  EXPECT_EQ(store.getInt("money"), 0);
  EXPECT_EQ(store.getInt("money", 250), 250);
  EXPECT_EQ(store.getFloat("volume"), 0.0f);
  EXPECT_EQ(store.getFloat("volume", 0.8f), 0.8f);
  EXPECT_EQ(store.getString("name"), "");
  EXPECT_EQ(store.getString("name", "guest"), "guest");
  EXPECT_FALSE(store.hasKey("money"));
}

// Each key holds one kind. The getter of that kind returns the stored value and the other two
// return their defaults, chosen here to differ from anything stored.
TEST_P(StoreSemantics, ReadingAKeyAsAnotherKindReturnsTheDefault) {
  PreferenceStore& store = *store_;
  store.setInt("int", 7);
  store.setFloat("float", 2.5f);
  store.setString("string", "12");

  struct Case {
    const char* key;
    std::int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // Defaults passed below: -1, -1.5f, "none". No conversion between kinds, even where one would be obvious.
  const Case cases[] = {
      {"int", 7, -1.5f, "none"},
      {"float", -1, 2.5f, "none"},
      {"string", -1, -1.5f, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.getInt(c.key, -1), c.asInt);
    EXPECT_EQ(store.getFloat(c.key, -1.5f), c.asFloat);
    EXPECT_EQ(store.getString(c.key, "none"), c.asString);
    // The key exists whichever kind was asked for, so getting a default back doesn't prove that a
    // key is missing.
    EXPECT_TRUE(store.hasKey(c.key));
  }
}

TEST_P(StoreSemantics, SetOverwritesAndMayChangeTheKind) {
  PreferenceStore& store = *store_;
  store.setInt("level", 1);
  store.setInt("level", 2);
  EXPECT_EQ(store.getInt("level"), 2);

  store.setString("level", "boss");
  // The string replaced the integer instead of being kept beside it, so the integer getter falls
  // back to -1 and not to the earlier 2.
  EXPECT_EQ(store.getInt("level", -1), -1);
  EXPECT_EQ(store.getString("level"), "boss");

  store.setFloat("level", 0.5f);
  EXPECT_EQ(store.getString("level", "gone"), "gone");
  EXPECT_EQ(store.getFloat("level"), 0.5f);
}

TEST_P(StoreSemantics, KeysAreCaseSensitive) {
  PreferenceStore& store = *store_;
  store.setInt("Money", 1);
  store.setInt("money", 2);
  EXPECT_EQ(store.getInt("Money"), 1);
  EXPECT_EQ(store.getInt("money"), 2);
  EXPECT_FALSE(store.hasKey("MONEY"));
}

TEST_P(StoreSemantics, DeleteKeyRemovesOnlyThatKey) {
  PreferenceStore& store = *store_;
  store.setInt("a", 1);
  store.setString("b", "x");
  store.deleteKey("a");
  EXPECT_FALSE(store.hasKey("a"));
  // The default 9 differs from the deleted value 1, so a stale read would show up.
  EXPECT_EQ(store.getInt("a", 9), 9);
  EXPECT_EQ(store.getString("b"), "x");
}

TEST_P(StoreSemantics, DeleteAllRemovesEveryKeyAndLaterSetsStillWork) {
  PreferenceStore& store = *store_;
  store.setInt("a", 1);
  store.setFloat("b", 1.0f);
  store.setString("c", "c");
  store.deleteAll();
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_FALSE(store.hasKey("b"));
  EXPECT_FALSE(store.hasKey("c"));

  // Reuses a key that was just wiped, to show that deleteAll leaves the store usable and the key
  // free to be set again.
  store.setInt("a", 2);
  EXPECT_EQ(store.getInt("a"), 2);
}

TEST_P(StoreSemantics, EveryKindOfWriteIsPendingUntilFlush) {
  PreferenceStore& store = *store_;
  // A store that was just opened or created has nothing to flush, even when it is backed by a new
  // file.
  EXPECT_FALSE(store.hasPendingChanges());

  struct Case {
    const char* name;
    std::function<void(PreferenceStore&)> write;
  };
  const Case cases[] = {
      {"setInt", [](PreferenceStore& s) { s.setInt("k", 1); }},
      {"setFloat", [](PreferenceStore& s) { s.setFloat("k", 1.0f); }},
      {"setString", [](PreferenceStore& s) { s.setString("k", "1"); }},
      {"deleteKey", [](PreferenceStore& s) { s.deleteKey("k"); }},
      {"deleteAll", [](PreferenceStore& s) { s.deleteAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts from a flushed store that contains the key. The write under test is then
    // the only pending change, and deleteKey has something to remove; deleting an absent key would
    // leave nothing pending. The value 0 also makes the later setInt of 1 a real change.
    store.setInt("k", 0);
    // These two are fatal because the check after the write means nothing if changes were already
    // pending before it.
    ASSERT_TRUE(store.flush());
    ASSERT_FALSE(store.hasPendingChanges());
    c.write(store);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingChanges());
  }
}

TEST_P(StoreSemantics, DeletingAMissingKeyLeavesNothingPending) {
  store_->deleteKey("never-set");
  EXPECT_FALSE(store_->hasPendingChanges());
}

TEST_P(StoreSemantics, ValuesAtTheEdgesOfEachKindReadBackExactly) {
  PreferenceStore& store = *store_;
  // The length is passed because the constructor taking only a C string would stop at the NUL and
  // give "a".
  const std::string withNul("a\0b", 3);
  const std::string longText(100000, 'x');
  store.setInt("min", std::numeric_limits<std::int32_t>::min());
  store.setInt("max", std::numeric_limits<std::int32_t>::max());
  // The smallest positive subnormal float. It would come back as 0 if a conversion on the way
  // flushed subnormals to zero.
  store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
  store.setFloat("huge", std::numeric_limits<float>::max());
  store.setFloat("infinite", -std::numeric_limits<float>::infinity());
  // Two-byte and four-byte UTF-8 sequences mixed with ASCII, written as escapes so that the bytes
  // don't depend on the encoding of the source.
  store.setString("utf8", "\xC5\xBC\xC3\xB3\xC5\x82w \xF0\x9F\x90\x99");
  // The same three bytes serve as key and as value, so a cut at the NUL on either side is caught.
  store.setString(withNul, withNul);
  store.setString("long", longText);
  store.setString("", "empty key");

  EXPECT_EQ(store.getInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.getInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.getFloat("huge"), std::numeric_limits<float>::max());
  EXPECT_EQ(store.getFloat("infinite"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.getString("utf8"), "\xC5\xBC\xC3\xB3\xC5\x82w \xF0\x9F\x90\x99");
  EXPECT_EQ(store.getString(withNul), withNul);
  EXPECT_FALSE(store.hasKey("a"));  // the key is all three bytes, not cut at the NUL
  EXPECT_EQ(store.getString("long"), longText);
  EXPECT_EQ(store.getString(""), "empty key");
}

// Runs each StoreSemantics case once per backend. The names end up as test name suffixes, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothBackends, StoreSemantics,
                         ::testing::Values(StoreKind{"InMemory", false}, StoreKind{"File", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Without a file, flush still reports success and clears nothing to disk: the path is empty, and
// the transaction count stays at 0 although a value was set and flushed.
TEST(InMemoryStore, ReportsNoFileAndNoTransactions) {
  auto store = PreferenceStore::inMemory();
  store->setInt("a", 1);
  EXPECT_TRUE(store->flush());
  EXPECT_FALSE(store->isPersistent());
  EXPECT_TRUE(store->path().empty());
  EXPECT_EQ(store->committedTransactions(), 0u);
}

}  // namespace
}  // namespace engine
