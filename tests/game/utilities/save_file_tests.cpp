// IOManager: saving data assets to files of the save folder and loading them back, refusing names that leave the
// folder, never leaving a torn file, and never half-filling an asset from a damaged one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../core/spine_fixture.hpp"
#include "engine/data/data_asset.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/reflect.hpp"
#include "game/vorlan/utilities/IOManager.hpp"
#include "game/vorlan/utilities/SaveFileFormat.hpp"

namespace fs = std::filesystem;

namespace {

// Drives IOManager's Save, Load and Delete against real files in a temporary folder and compares
// assets, file bytes and log messages afterwards. SaveFiles points the application's data path at
// that folder, registers the types and adds the manager; TestSettings is the asset that travels
// through the files, with Reward nested in it. Expected contents are built with
// SaveFileFormat::encode, and damaged files are written directly, past the manager. FileSizeLimit
// makes a write fail midway.
struct Reward {
  std::string item;
  int count = 0;
};

// Holds one field of each kind a save must carry: numbers, text, a list, a nested struct, a list
// of structs and a reference to another asset.
class TestSettings : public engine::DataAsset {
 public:
  int volume = 5;
  float speed = 1.5f;
  std::string title = "default";
  std::vector<int> levels;
  Reward reward;
  std::vector<Reward> rewards;
  engine::Ref<TestSettings> fallback;
};

// The names given here become the JSON keys, so changing one changes the file contents the tests
// expect. The JSON lists them alphabetically, not in this order.
void registerTestTypes() {
  engine::registerType<Reward>(engine::TypeRegistry::global(), "Reward", [](auto& t) {
    t.field("item", &Reward::item);
    t.field("count", &Reward::count);
  });
  engine::registerType<TestSettings>(engine::TypeRegistry::global(), "TestSettings", [](auto& t) {
    t.field("volume", &TestSettings::volume);
    t.field("speed", &TestSettings::speed);
    t.field("title", &TestSettings::title);
    t.field("levels", &TestSettings::levels);
    t.field("reward", &TestSettings::reward);
    t.field("rewards", &TestSettings::rewards);
    t.field("fallback", &TestSettings::fallback);
  });
}

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Replaces any earlier content. The parent folder must already exist, or nothing is written and no
// error is reported.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every field as text, to compare an asset before and after.
std::string fieldsOf(const TestSettings& asset) { return engine::dataAssetToJson(asset); }

class SaveFiles : public spinetest::SpineTest {
 protected:
  SaveFiles() {
    registerTestTypes();
    // The process id and test name keep tests that run side by side out of each other's folders.
    root = fs::temp_directory_path() / ("tendrils-save-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // One level below root, so a name that climbs out of the save folder by one or two steps still
    // lands inside root, where a test can see it and the cleanup removes it.
    dataFolder = root / "data";
    fs::create_directories(dataFolder);
    engine::Application::setPersistentDataPath(dataFolder.string());
    io = &world.createObject("IO").addComponent<IOManager>();
  }
  // Assets live outside the world, so they are unloaded here. Write permission is given back first
  // in case a test stopped while the folder was read-only, and the error codes keep a failed
  // cleanup from throwing out of the destructor.
  ~SaveFiles() override {
    engine::Assets::unloadAll();
    std::error_code ec;
    fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }

  // Only names the folder. The fixture does not create it, so tests that write files into it
  // directly must do that first.
  fs::path folder() const { return dataFolder / "Scriptables"; }
  // Lists subfolders and links as well as files, without following links to folders. Throws if the
  // folder does not exist.
  std::vector<fs::path> filesIn(const fs::path& where) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(where)) found.push_back(entry.path());
    return found;
  }
  TestSettings& asset(const std::string& name) { return engine::Assets::create<TestSettings>(name); }

  fs::path root, dataFolder;
  IOManager* io = nullptr;
};

TEST_F(SaveFiles, TheManagerRegistersItselfAndRunsBeforeDefaultComponents) {
  // No frame has run yet, so the manager must register itself while it is being added.
  EXPECT_EQ(IOManager::Instance(), io);
  EXPECT_EQ(engine::typeOf<IOManager>().hookOrder, -30);
  EXPECT_EQ(IOManager::SaveFolder(), dataFolder / "Scriptables");
}

TEST_F(SaveFiles, ALoadedAssetHasEveryFieldOfTheSavedOneNestedValuesAndReferencesIncluded) {
  TestSettings& other = asset("other");
  TestSettings& saved = asset("saved");
  saved.volume = 9;
  saved.speed = 0.25f;
  // Holds a two-byte and a three-byte UTF-8 character, so text outside ASCII is covered.
  saved.title = "Caf\xC3\xA9 \xE2\x82\xAC";
  saved.levels = {3, 1, 4};
  saved.reward = {"coin", 7};
  saved.rewards = {{"gem", 2}, {"key", 1}};
  saved.fallback = &other;
  ASSERT_TRUE(io->Save("settings", saved));
  EXPECT_TRUE(fs::is_regular_file(folder() / "settings"));  // no extension added

  TestSettings& loaded = asset("loaded");
  ASSERT_TRUE(io->Load("settings", loaded));
  EXPECT_EQ(loaded.volume, 9);
  EXPECT_EQ(loaded.speed, 0.25f);
  EXPECT_EQ(loaded.title, saved.title);
  EXPECT_EQ(loaded.levels, saved.levels);
  EXPECT_EQ(loaded.reward.item, "coin");
  EXPECT_EQ(loaded.reward.count, 7);
  ASSERT_EQ(loaded.rewards.size(), 2u);
  EXPECT_EQ(loaded.rewards[1].item, "key");
  // The file refers to the asset, and loading finds the live object again, so the pointers match
  // and no copy is made.
  EXPECT_EQ(loaded.fallback.get(), &other);
  EXPECT_TRUE(logs.messages().empty());
}

TEST_F(SaveFiles, TheFileIsTheCompactJsonInTheThreeRecords) {
  TestSettings& saved = asset("saved");
  ASSERT_TRUE(io->Save("bytes", saved));
  const std::string json = R"({"fallback":null,"levels":[],"reward":{"count":0,"item":""},"rewards":[],)"
                           R"("speed":1.5,"title":"default","volume":5})";
  EXPECT_EQ(readBytes(folder() / "bytes"), SaveFileFormat::encode(json));
  std::string header = readBytes(folder() / "bytes").substr(0, 23);
  // The explicit length 22 is needed because the bytes contain zeros, at which a plain literal
  // would end.
  const std::string expected("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00",
                             22);
  EXPECT_EQ(header.substr(0, 22), expected);
  // The JSON is 114 bytes long. Lengths below 128 fit in one byte, so the byte after the 22-byte
  // header is the length itself.
  EXPECT_EQ(static_cast<unsigned char>(header[22]), json.size());
}

TEST_F(SaveFiles, ATwoHundredByteTextHasATwoByteLength) {
  TestSettings& saved = asset("saved");
  const std::string base = engine::dataAssetToJson(saved);
  // Each added x lengthens the JSON by exactly one byte, as it needs no escaping: 114 bytes plus
  // 86 make 200.
  saved.title.append(200 - base.size(), 'x');
  ASSERT_EQ(engine::dataAssetToJson(saved).size(), 200u);
  ASSERT_TRUE(io->Save("long", saved));
  const std::string file = readBytes(folder() / "long");
  // Each length byte carries seven bits, lowest first, with the top bit set when more follow. For
  // 200 the low seven bits are 0x48, which becomes 0xC8, and 200 >> 7 leaves 0x01.
  EXPECT_EQ(static_cast<unsigned char>(file[22]), 0xC8);
  EXPECT_EQ(static_cast<unsigned char>(file[23]), 0x01);
  // Header, two length bytes, the text and the one-byte end record.
  EXPECT_EQ(file.size(), 22u + 2u + 200u + 1u);
  TestSettings& loaded = asset("loaded");
  ASSERT_TRUE(io->Load("long", loaded));
  EXPECT_EQ(loaded.title, saved.title);
}

// Loading merges into the asset: only volume is both in the file and registered, so only volume
// changes.
TEST_F(SaveFiles, FieldsTheFileDoesNotNameKeepTheirValuesAndUnknownMembersAreIgnored) {
  fs::create_directories(folder());
  writeBytes(folder() / "partial", SaveFileFormat::encode(R"({"volume":2,"unknown":{"deep":[1,2]},"old":true})"));
  TestSettings& loaded = asset("loaded");
  loaded.title = "kept";
  loaded.levels = {8};
  ASSERT_TRUE(io->Load("partial", loaded));
  EXPECT_EQ(loaded.volume, 2);
  EXPECT_EQ(loaded.title, "kept");
  EXPECT_EQ(loaded.levels, std::vector<int>{8});
}

TEST_F(SaveFiles, SavingTwiceKeepsOnlyTheSecondContentAndLeavesNoTemporaryFile) {
  TestSettings& saved = asset("saved");
  // Much longer than the second title, so any tail left over from the first save would show in the
  // byte comparison.
  saved.title = std::string(300, 'a');
  ASSERT_TRUE(io->Save("twice", saved));
  saved.title = "b";
  ASSERT_TRUE(io->Save("twice", saved));
  EXPECT_EQ(readBytes(folder() / "twice"), SaveFileFormat::encode(engine::dataAssetToJson(saved)));
  EXPECT_EQ(filesIn(folder()), std::vector<fs::path>{folder() / "twice"});
}

TEST_F(SaveFiles, ASlashNamesAFileInAnExistingSubFolder) {
  TestSettings& saved = asset("saved");
  fs::create_directories(folder() / "slot1");
  EXPECT_TRUE(io->Save("slot1/settings", saved));
  EXPECT_TRUE(fs::is_regular_file(folder() / "slot1" / "settings"));

  // Save creates the save folder itself when needed, but not a subfolder named in the save name.
  EXPECT_FALSE(io->Save("slot2/settings", saved));
  EXPECT_TRUE(logs.contains("does not exist"));
  EXPECT_FALSE(fs::exists(folder() / "slot2"));
}

TEST_F(SaveFiles, NamesThatCouldLeaveTheFolderAreRefusedAndNothingIsWritten) {
  fs::create_directories(folder() / "inner");
  fs::create_directories(root / "outside");
  // The name "escape/x" looks harmless as text but leads outside through this link, so checking
  // the text alone would not be enough to refuse it.
  fs::create_directory_symlink(root / "outside", folder() / "escape");
  // The absolute path matters because joining one to a folder path discards the folder. The name
  // with a zero byte needs its length given, or it would end at "a".
  const std::vector<std::string> names = {
      "../../x",
      "../x",
      "inner/../../x",
      (root / "outside" / "abs").string(),
      "a\\b",
      "..\\x",
      std::string("a\0b", 3),
      "a\nb",
      "a\x1F"
      "b",
      "a\x7F",
      "",
      "inner/",
      "inner//x",
      "./x",
      ".",
      "..",
      "escape/x",
  };
  TestSettings& saved = asset("saved");
  saved.volume = 1;
  for (const std::string& name : names) {
    // Cleared for each name, so the count below covers this one Save.
    logs.clear();
    EXPECT_FALSE(io->Save(name, saved)) << name;
    EXPECT_EQ(logs.countAt(engine::log::Level::Error), 1) << name;
    EXPECT_TRUE(logs.contains("refused as a save name")) << name;
    TestSettings& loaded = asset("loaded");
    EXPECT_FALSE(io->Load(name, loaded)) << name;
    EXPECT_FALSE(io->Delete(name)) << name;
  }
  EXPECT_TRUE(fs::is_empty(root / "outside"));
  EXPECT_EQ(filesIn(folder()).size(), 2u);  // inner and escape, nothing else
  // Where the climbing names would have landed: "../../x" in root, "../x" and "inner/../../x" in
  // the data folder.
  EXPECT_FALSE(fs::exists(root / "x"));
  EXPECT_FALSE(fs::exists(dataFolder / "x"));
}

// Keeps the process from writing more than `bytes` into any file while it lives (the way a full disk fails a
// write); the signal such a write raises is ignored so the write itself reports the error.
class FileSizeLimit {
 public:
  // Lowers only the soft limit, which an ordinary process may raise again up to the hard one. The
  // signal is ignored before the limit applies, because by default it ends the process.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // The limit goes back before the signal handler, so no oversized write can meet the default
  // handler.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy's destructor would lift the limit while the original still relies on it.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(SaveFiles, ASaveThatFailsWhileWritingLeavesTheOldFileIntact) {
  TestSettings& saved = asset("saved");
  saved.title = "first";
  ASSERT_TRUE(io->Save("slot", saved));
  const std::string before = readBytes(folder() / "slot");

  // Four times the 1024-byte limit, so the save starts writing and then fails partway.
  saved.title = std::string(4096, 'z');
  {
    // The limit holds for the whole process, so the inner block ends it before the checks run.
    FileSizeLimit limit(1024);
    EXPECT_FALSE(io->Save("slot", saved));
  }
  EXPECT_EQ(readBytes(folder() / "slot"), before);
  EXPECT_EQ(filesIn(folder()), std::vector<fs::path>{folder() / "slot"});
  EXPECT_TRUE(logs.contains("not saved"));

  TestSettings& loaded = asset("loaded");
  ASSERT_TRUE(io->Load("slot", loaded));
  EXPECT_EQ(loaded.title, "first");
}

TEST_F(SaveFiles, ADamagedOrForeignFileLeavesTheAssetExactlyAsItWas) {
  fs::create_directories(folder());
  const std::string good = SaveFileFormat::encode(R"({"volume":7,"title":"new"})");
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Loses the end record and the last three bytes of text, so the stored length promises more than
  // the file holds.
  std::string truncated = good.substr(0, good.size() - 4);
  std::string wrongRecord = good;
  // Offset 17 is where the second record starts with its type.
  wrongRecord[17] = 1;
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"plain JSON", R"({"volume":7})"},
      {"wrong record type", wrongRecord},
      {"truncated", truncated},
      {"no end record", good.substr(0, good.size() - 1)},
      {"invalid UTF-8", SaveFileFormat::encode("{\"title\":\"\xC3\"}")},
      {"not JSON", SaveFileFormat::encode("volume=7")},
      {"a JSON array", SaveFileFormat::encode("[1,2,3]")},
      // The first field is fine, the second has the wrong type: neither may be applied.
      {"a field of the wrong type", SaveFileFormat::encode(R"({"volume":7,"title":12})")},
      {"a nested field of the wrong type", SaveFileFormat::encode(R"({"volume":7,"reward":{"count":"x"}})")},
      {"a reference to a missing asset", SaveFileFormat::encode(R"({"volume":7,"fallback":{"asset":"nope"}})")},
  };
  TestSettings& target = asset("target");
  // Differs from the 7 that most of the cases carry, so a load that applied volume before finding
  // the fault would show in the comparison.
  target.volume = 3;
  target.title = "old";
  target.rewards = {{"gem", 1}};
  const std::string before = fieldsOf(target);
  for (const Case& c : cases) {
    writeBytes(folder() / "damaged", c.bytes);
    logs.clear();
    EXPECT_FALSE(io->Load("damaged", target)) << c.what;
    EXPECT_EQ(fieldsOf(target), before) << c.what;
    EXPECT_EQ(logs.countAt(engine::log::Level::Error), 1) << c.what;
  }
}

TEST_F(SaveFiles, AMissingFileIsAWarningOnLoadAndDelete) {
  TestSettings& target = asset("target");
  // Delete comes first because the Load below creates the folder, which would hide whether Delete
  // had done so.
  EXPECT_FALSE(io->Delete("nothing"));
  EXPECT_FALSE(fs::exists(folder()));  // Delete does not create the folder
  EXPECT_FALSE(io->Load("nothing", target));
  EXPECT_TRUE(fs::is_directory(folder()));  // Load does
  EXPECT_EQ(logs.count("Le nom de sauvegarde n'existe pas"), 2);
  EXPECT_EQ(logs.countAt(engine::log::Level::Warning), 2);

  ASSERT_TRUE(io->Save("there", target));
  EXPECT_TRUE(io->Delete("there"));
  EXPECT_FALSE(fs::exists(folder() / "there"));
}

TEST_F(SaveFiles, FileSystemErrorsAreLoggedAndReportedAsFailures) {
  TestSettings& target = asset("target");
  // A plain file now occupies the folder's path, so the folder can neither be created nor used,
  // and Save and Load each log one error.
  writeBytes(folder(), "a file where the folder should be");
  EXPECT_FALSE(io->Save("x", target));
  EXPECT_FALSE(io->Load("x", target));
  EXPECT_EQ(logs.countAt(engine::log::Level::Error), 2);
  EXPECT_TRUE(logs.contains("cannot be created"));

  fs::remove(folder());
  fs::create_directories(folder() / "folder");
  EXPECT_FALSE(io->Load("folder", target));  // a folder is not a save file
  EXPECT_TRUE(logs.contains("not a regular file"));

  if (::geteuid() == 0) return;  // the owner of everything ignores permissions
  ASSERT_TRUE(io->Save("locked", target));
  const std::string before = readBytes(folder() / "locked");
  // Without write permission no entry can be added or renamed in the folder, though the existing
  // file could still be overwritten in place. The failure expected below therefore shows that Save
  // replaces the file through a new entry.
  fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
  target.volume = 99;
  EXPECT_FALSE(io->Save("locked", target));
  // Restored so that the cleanup can delete the contents.
  fs::permissions(folder(), fs::perms::owner_all);
  EXPECT_EQ(readBytes(folder() / "locked"), before);
}

TEST_F(SaveFiles, WithoutAPersistentDataFolderNothingIsWrittenAnywhere) {
  engine::Application::setPersistentDataPath("");
  TestSettings& target = asset("target");
  EXPECT_FALSE(io->Save("x", target));
  EXPECT_TRUE(logs.contains("no persistent data folder"));
  // Joining the missing folder as text would give a path at the file system's root, so that spot
  // is checked too.
  EXPECT_FALSE(fs::exists("/Scriptables/x"));
}

}  // namespace
