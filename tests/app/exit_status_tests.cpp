// How a run ends when something outside the game is wrong: each ends with a message and a status that says so,
// never with 0 after losing progress or idling on the start-up screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../engine/prefs/fault_vfs.hpp"
#include "command_line.hpp"
#include "engine/data/content.hpp"
#include "engine/prefs/data_folder.hpp"
#include "engine/prefs/preferences.hpp"
#include "host.hpp"

namespace fs = std::filesystem;

namespace {

// A folder for one test, emptied on entry and removed on exit, also when an ASSERT returns early.
// The name depends only on the process id, so two of these must not be alive at once in one
// process: the second would wipe the first one's files.
struct Scratch {
  fs::path root = fs::temp_directory_path() / ("tendrils-exit-" + std::to_string(::getpid()));
  Scratch() {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~Scratch() { fs::remove_all(root); }
};

// Runs the host inside the test process and returns the status it would exit with. The
// process-wide state a run leaves behind is undone before returning, so the tests can run in any
// order.
int runHeadless(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--headless", "--seed", "3", "--quiet"});
  const app::ParseResult parsed = app::parseCommandLine(arguments);
  EXPECT_EQ(parsed.error, "");
  const int status = app::runHeadless(parsed.options);
  // The installed store belongs to this run's data folder, which Scratch is about to delete.
  engine::Preferences::install(nullptr);
  engine::setContentDirectory({});  // --content stays set for the process otherwise
  return status;
}

// The real content with the game scene replaced.
fs::path contentWithGameScene(const fs::path& root, const std::string& gameScene) {
  const fs::path content = root / "content";
  fs::copy(TENDRILS_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
  // Opening the stream truncates the copied file, and the temporary closes at the end of the
  // statement, so the scene is complete on disk before a run reads it.
  std::ofstream(content / "scenes" / "game.json") << gameScene;
  return content;
}

}  // namespace

TEST(ExitStatus, ADataFolderThatIsAFileIsABadCommandLine) {
  Scratch scratch;
  const fs::path file = scratch.root / "not-a-folder";
  std::ofstream(file) << "x";
  testing::internal::CaptureStderr();
  // Status 2 marks a command line that cannot be used; the other failures in these tests end with
  // 1.
  EXPECT_EQ(runHeadless({"--frames", "2", "--data-dir", file.string()}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a folder"), std::string::npos);
}

TEST(ExitStatus, ASecondCopyOnTheSameDataFolderRefusesToRun) {
  Scratch scratch;
  engine::DataFolderLock::Status status{};
  std::string error;
  // Kept in a variable until the test ends, so the folder is still locked when the run below asks
  // for it.
  const auto first = engine::DataFolderLock::acquire(scratch.root / "data", status, error);
  ASSERT_NE(first, nullptr) << error;
  testing::internal::CaptureStderr();
  EXPECT_EQ(runHeadless({"--frames", "2", "--data-dir", (scratch.root / "data").string()}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("another copy of the game is already using the data folder"),
            std::string::npos);
}

TEST(ExitStatus, AGameSceneThatCannotBeLoadedEndsTheRunWithItsMessage) {
  Scratch scratch;
  // The value 1e39 is a valid JSON number and fits a double, but lies above the largest float,
  // about 3.4e38. The file therefore parses and is refused only when the position is read.
  const fs::path content =
      contentWithGameScene(scratch.root, R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})");
  testing::internal::CaptureStderr();
  EXPECT_EQ(
      runHeadless({"--frames", "600", "--content", content.string(), "--data-dir", (scratch.root / "data").string()}),
      1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("tendrils: a scene could not be loaded: " + (content / "scenes" / "game.json").string() +
                     ": object 'A': member 'position': expected vector of 3 numbers within the range of float"),
            std::string::npos)
      << err;
}

TEST(ExitStatus, ProgressThatCannotBeWrittenAtQuitIsSaidAndEndsWithOne) {
  Scratch scratch;
  const fs::path data = scratch.root / "data";
  engine::prefs_test::FaultVfs vfs(data.string());
  vfs.inject(engine::prefs_test::Fault::Full);  // the disk is full from the start and stays so
  testing::internal::CaptureStderr();
  EXPECT_EQ(runHeadless({"--frames", "30", "--data-dir", data.string()}), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("tendrils: progress could not be saved: cannot use the store"), std::string::npos) << err;
  EXPECT_EQ(fs::exists(data / "preferences.sqlite3.corrupt-"), false);
}
