// What reaches the file, when, and in how many transactions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "prefs_test_support.hpp"

namespace engine {
namespace {

using prefs_test::numbered;
using prefs_test::RawDatabase;
using prefs_test::TempFolder;

// Gives each test its own folder and file. open() returns a separate store on that file each time,
// so a test can check what is on disk while another store still holds unflushed changes.
class PersistentStore : public ::testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> open() { return PreferenceStore::open(file_); }

  TempFolder folder_;
  // Built from folder_, so it must be declared after it.
  std::filesystem::path file_ = folder_ / "preferences.sqlite3";
};

TEST_F(PersistentStore, OpenCreatesMissingFoldersAndTheFile) {
  const std::filesystem::path nested = folder_ / "a" / "b" / "preferences.sqlite3";
  engine::log::LogCapture log;
  auto store = PreferenceStore::open(nested);
  EXPECT_TRUE(store->isPersistent());
  EXPECT_EQ(store->path(), nested);
  EXPECT_TRUE(std::filesystem::is_regular_file(nested));
  EXPECT_TRUE(log.messages().empty());
}

// The writer stays open throughout. Each open() in a check is a temporary store that loads the
// file afresh and closes at the end of the statement, so it sees only what was flushed.
TEST_F(PersistentStore, ValuesReachTheFileOnlyWhenFlushed) {
  auto writer = open();
  writer->setInt("money", 120);
  EXPECT_FALSE(open()->hasKey("money")) << "a set alone must not write";

  ASSERT_TRUE(writer->flush());
  EXPECT_EQ(open()->getInt("money"), 120);

  writer->deleteKey("money");
  EXPECT_TRUE(open()->hasKey("money")) << "a delete alone must not write";
  ASSERT_TRUE(writer->flush());
  EXPECT_FALSE(open()->hasKey("money"));
}

TEST_F(PersistentStore, ClosingAStoreFlushesWhatIsPending) {
  {
    auto store = open();
    store->setInt("level", 4);
    store->setString("name", "Ada");
  }
  // The scope above ended without a flush, so these values can only have been written as the store
  // was destroyed.
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("level"), 4);
  EXPECT_EQ(reopened->getString("name"), "Ada");
  EXPECT_FALSE(reopened->hasPendingChanges());
}

TEST_F(PersistentStore, EachKindReadsBackAsItselfAfterReopen) {
  using Value = std::variant<std::int32_t, float, std::string>;
  struct Case {
    const char* key;
    Value value;
  };
  // 3.0f and 0.0f are the values a loose column would turn into integers; "12" one it would turn into a number.
  const Case cases[] = {
      {"zero", std::int32_t{0}},
      {"negative", std::int32_t{-1}},
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"whole float", 3.0f},
      {"zero float", 0.0f},
      {"fraction", 0.1f},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"largest", std::numeric_limits<float>::max()},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"numeric text", std::string("12")},
      {"empty text", std::string()},
      {"utf8", std::string("\xC5\xBC\xC3\xB3\xC5\x82w \xF0\x9F\x90\x99")},
      {"nul inside", std::string("a\0b", 3)},
      {"it's \"quoted\"; DROP TABLE kv; --", std::string("keys and values are bound, never spliced")},
  };
  {
    auto store = open();
    for (const Case& c : cases) {
      // The three constexpr conditions exclude each other, so each value goes through the one
      // setter of its own kind.
      std::visit(
          [&](const auto& v) {
            using Kind = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Kind, std::int32_t>) store->setInt(c.key, v);
            if constexpr (std::is_same_v<Kind, float>) store->setFloat(c.key, v);
            if constexpr (std::is_same_v<Kind, std::string>) store->setString(c.key, v);
          },
          c.value);
    }
    ASSERT_TRUE(store->flush());
  }
  auto store = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(store->hasKey(c.key));
    // The default 99 is none of the stored values, so it shows plainly when a getter found
    // nothing. Asking with a getter of another kind must return that default: a stored 3.0f does
    // not read as the integer 3.
    if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
      EXPECT_EQ(store->getInt(c.key, 99), *i);
      EXPECT_EQ(store->getFloat(c.key, 99.0f), 99.0f);
    } else if (const auto* f = std::get_if<float>(&c.value)) {
      // Exact comparison is right even for 0.1f and the denormal: SQLite's REAL is a 64-bit
      // double, which holds every float exactly, so converting back gives the same value.
      EXPECT_EQ(store->getFloat(c.key, 99.0f), *f);
      EXPECT_EQ(store->getInt(c.key, 99), 99);
    } else {
      EXPECT_EQ(store->getString(c.key, "default"), std::get<std::string>(c.value));
      EXPECT_EQ(store->getInt(c.key, 99), 99);
    }
  }
}

TEST_F(PersistentStore, TheFileHoldsOneStrictTableInWalModeWithTypedValues) {
  {
    auto store = open();
    store->setInt("i", 3);
    store->setFloat("f", 3.0f);
    store->setString("s", "3");
  }
  RawDatabase raw(file_);
  // WAL mode is recorded in the database file, so this separate connection reports it without
  // setting it.
  EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
  // Names of further tables would be joined on with commas, so the bare kv also proves there is no
  // other table.
  EXPECT_EQ(raw.text("SELECT group_concat(name) FROM sqlite_schema WHERE type = 'table'"), "kv");
  // Joins two flags into one text: the first 1 means a STRICT table, the second a WITHOUT ROWID
  // table.
  EXPECT_EQ(raw.text("SELECT strict || wr FROM pragma_table_list WHERE name = 'kv'"), "11");
  EXPECT_EQ(raw.text("SELECT typeof(value) FROM kv WHERE key = 'i'"), "integer");
  EXPECT_EQ(raw.text("SELECT typeof(value) FROM kv WHERE key = 'f'"), "real");
  EXPECT_EQ(raw.text("SELECT typeof(value) FROM kv WHERE key = 's'"), "text");
}

TEST_F(PersistentStore, AKindChangeAndDeletesSurviveReopen) {
  {
    auto store = open();
    store->setInt("price", 10);
    store->setInt("a", 1);
    store->setInt("b", 2);
    // Puts the old rows on disk first, so the kind change and the delete below have to alter
    // existing rows. They are written when the store closes.
    ASSERT_TRUE(store->flush());
    store->setString("price", "free");
    store->deleteKey("a");
  }
  auto store = open();
  EXPECT_EQ(store->getString("price"), "free");
  // The integer 10 must be gone, not merely hidden by the text, so the default -1 comes back.
  EXPECT_EQ(store->getInt("price", -1), -1);
  EXPECT_FALSE(store->hasKey("a"));
  EXPECT_EQ(store->getInt("b"), 2);
}

TEST_F(PersistentStore, DeleteAllThenSetKeepsOnlyTheNewKeysOnDisk) {
  {
    auto store = open();
    for (int i = 0; i < 20; ++i) store->setInt(numbered("old", i), i);
    // Without this flush the old keys would exist only in memory, and the clear would have no rows
    // to remove from the file.
    ASSERT_TRUE(store->flush());
    store->deleteAll();
    store->setInt("fresh", 1);
  }
  RawDatabase raw(file_);
  EXPECT_EQ(raw.text("SELECT group_concat(key) FROM kv"), "fresh");
}

TEST_F(PersistentStore, OneFlushIsOneTransaction) {
  auto store = open();
  ASSERT_EQ(store->committedTransactions(), 0u) << "opening is not counted";
  for (int i = 0; i < 10; ++i) store->setInt(numbered("k", i), i);
  ASSERT_TRUE(store->flush());
  EXPECT_EQ(store->committedTransactions(), 1u);

  // Sets, kind changes, deletes and a clear, all in the next flush.
  store->deleteAll();
  store->setInt("a", 1);
  store->setFloat("b", 2.0f);
  store->setString("c", "3");
  store->setInt("d", 4);
  // The key d is set and deleted between two flushes, so it must never show up in the file. The
  // six calls from deleteAll to here raise the counter only from 1 to 2.
  store->deleteKey("d");
  ASSERT_TRUE(store->flush());
  EXPECT_EQ(store->committedTransactions(), 2u);

  ASSERT_TRUE(store->flush());
  EXPECT_EQ(store->committedTransactions(), 2u) << "nothing pending, nothing written";

  RawDatabase raw(file_);
  // The inner query sorts the keys because group_concat alone promises no order.
  EXPECT_EQ(raw.text("SELECT group_concat(key, ',') FROM (SELECT key FROM kv ORDER BY key)"), "a,b,c");
}

TEST_F(PersistentStore, AFailedFlushKeepsChangesPendingReportsOnceAndRetries) {
  auto store = open();
  store->setInt("money", 1);
  // Leaves 1 in the file, so the 2 read at the end can only come from the retry.
  ASSERT_TRUE(store->flush());

  RawDatabase other(file_);
  other.run("BEGIN IMMEDIATE");  // holds the write lock, as another process could
  engine::log::LogCapture log;
  store->setInt("money", 2);
  EXPECT_FALSE(store->flush());
  EXPECT_FALSE(store->flush());
  EXPECT_TRUE(store->hasPendingChanges());
  EXPECT_EQ(store->getInt("money"), 2) << "memory keeps the newest value";
  // Two flushes failed above, but the same problem is logged once, so a lock that lasts many
  // frames does not fill the log.
  EXPECT_EQ(log.countAt(engine::log::Level::Error), 1);
  EXPECT_TRUE(log.contains(file_.string()));

  other.run("COMMIT");
  // No value is set again before this call; the change kept from the failed flushes is what gets
  // written.
  EXPECT_TRUE(store->flush());
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(other.text("SELECT value FROM kv WHERE key = 'money'"), "2");
}

TEST_F(PersistentStore, RowsOfAnUnknownKindReadAsAbsentButCanBeDeleted) {
  {
    auto store = open();
    store->setInt("kept", 1);
  }
  {
    RawDatabase raw(file_);
    // Written behind the store's back, while none is open. 5000000000 is an integer to SQLite but
    // exceeds the int32 maximum of 2147483647, so it fits none of the store's kinds, and neither
    // do the blob and the NULL.
    raw.run("INSERT INTO kv VALUES ('blob', x'00ff'), ('wide', 5000000000), ('null', NULL)");
  }
  engine::log::LogCapture log;
  auto store = open();
  EXPECT_TRUE(store->isPersistent()) << "a few odd rows are not a damaged file";
  EXPECT_EQ(log.countAt(engine::log::Level::Error), 0);
  // One warning covers all three odd rows.
  EXPECT_EQ(log.countAt(engine::log::Level::Warning), 1);
  EXPECT_EQ(store->getInt("kept"), 1);
  EXPECT_FALSE(store->hasKey("blob"));
  EXPECT_EQ(store->getInt("wide", -1), -1);

  // hasKey has just said that blob is absent, yet the delete must still be queued and remove the
  // row from the file.
  store->deleteKey("blob");
  store->setInt("wide", 7);
  EXPECT_TRUE(store->hasPendingChanges());
  ASSERT_TRUE(store->flush());
  RawDatabase raw(file_);
  // ifnull is needed because joining text to NULL gives NULL, which group_concat skips, so the
  // null row would vanish from the result. That row was never touched and must still be there,
  // while wide now holds 7.
  EXPECT_EQ(raw.text("SELECT group_concat(key || '=' || ifnull(value, 'NULL'), ',') FROM "
                     "(SELECT * FROM kv ORDER BY key)"),
            "kept=1,null=NULL,wide=7");
}

}  // namespace
}  // namespace engine
