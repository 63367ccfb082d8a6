// A windowed start on a desktop that cannot go on says so where the player looks: a second copy on the same data
// folder is refused in a message box as well as on stderr, and with no display at all the run ends at once with a
// status and a message naming --headless, instead of running invisibly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "desktop_start.hpp"
#include "engine/prefs/data_folder.hpp"

namespace fs = std::filesystem;

namespace {

TEST(DesktopStart, TheSecondCopyTextNamesTheFolderAndAWayOut) {
  const std::string text = app::secondCopyText("another copy of the game is already using the data folder '/d'");
  EXPECT_EQ(text.find("another copy of the game is already using the data folder '/d'"), 0u) << text;
  EXPECT_NE(text.find("--data-dir"), std::string::npos) << text;
}

struct Environment {
  const char* name;
  std::map<std::string, std::string> variables;
  bool display;  // a window can be tried
};

TEST(DesktopStart, ADisplayIsNeededUnlessOneIsNamed) {
  const Environment cases[] = {
      {"nothing set", {}, false},
      {"both empty", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
      {"X display", {{"DISPLAY", ":0"}}, true},
      {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {"a driver chosen for SDL", {{"SDL_VIDEODRIVER", "kmsdrm"}}, true},
  };
  for (const Environment& c : cases) {
    const std::string text = app::missingDisplayText([&](const char* name) -> const char* {
      const auto it = c.variables.find(name);
      return it == c.variables.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(text.empty(), c.display) << c.name << ": " << text;
    if (!c.display) {
      EXPECT_NE(text.find("--headless"), std::string::npos) << c.name << ": " << text;
    }
  }
}

struct Outcome {
  int status = -1;
  std::string err;
};

// The game's executable, windowed, on no display at all; bounded by a timeout in case it would run on.
Outcome runWithoutDisplay(const fs::path& data) {
  const fs::path errFile = data.parent_path() / "stderr.txt";
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 "
      "timeout 60 '" +
      std::string(TENDRILS_EXECUTABLE) + "' --data-dir '" + data.string() + "' 2> '" + errFile.string() +
      "' > /dev/null";
  Outcome run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(errFile);
  run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

class DesktopStartRun : public ::testing::Test {
 protected:
  DesktopStartRun() {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~DesktopStartRun() override { fs::remove_all(root_); }
  fs::path root_ = fs::temp_directory_path() / ("tendrils-desktop-" + std::to_string(::getpid()));
};

TEST_F(DesktopStartRun, WithNoDisplayTheGameEndsAtOnceWithOneAndNamesHeadless) {
  const Outcome run = runWithoutDisplay(root_ / "data");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("tendrils: no display to open a window on"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

TEST_F(DesktopStartRun, ASecondWindowedCopyIsRefusedWithTheBoxTextOnStderr) {
  engine::DataFolderLock::Status status{};
  std::string error;
  const auto first = engine::DataFolderLock::acquire(root_ / "data", status, error);
  ASSERT_NE(first, nullptr) << error;
  // No display: the box cannot show, so this ends without a player to dismiss it; the text is the same.
  const Outcome run = runWithoutDisplay(root_ / "data");
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string expected = "tendrils: " +
                               app::secondCopyText("another copy of the game is already using the data folder '" +
                                                   (root_ / "data").string() + "'") +
                               "\n";
  EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
}

}  // namespace
