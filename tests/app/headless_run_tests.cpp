#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "command_line.hpp"
#include "engine/nav/components/nav_mesh_surface.hpp"
#include "engine/render/gl/texture_data.hpp"
#include "host.hpp"
#include "session.hpp"

namespace {
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(HeadlessRun, StartsTheStartupSceneReachesTheGameSceneAndStoresPreferences) {
  const auto dir = std::filesystem::temp_directory_path() / ("tendrils-headless-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto parsed = app::parseCommandLine({"--headless", "--frames", "10", "--seed", "1", "--data-dir", dir.string()});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(app::runHeadless(parsed.options), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "preferences.sqlite3"));
  // The start-up scene's analytics facade started its services in the local backends.
  EXPECT_NE(readAll(dir / "analytics" / "game_analytics.jsonl").find("\"call\":\"initialize\""), std::string::npos);
  std::filesystem::remove_all(dir);
}

// From the start-up scene to the first level: the facade starts its services, the game scene loads, the first drag
// starts the level and its start reaches the local analytics files.
TEST(HeadlessRun, TheFirstDragStartsALevelAndReportsItToTheAnalyticsFiles) {
  const auto dir = std::filesystem::temp_directory_path() / ("tendrils-level-start-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto parsed = app::parseCommandLine(
      {"--headless", "--autoplay", "--quiet", "--frames", "120", "--seed", "2", "--data-dir", dir.string()});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(app::runHeadless(parsed.options), 0);
  EXPECT_NE(readAll(dir / "analytics" / "event_reporting.jsonl").find("\"event\":\"level_start\""), std::string::npos);
  EXPECT_NE(readAll(dir / "analytics" / "game_analytics.jsonl").find("\"status\":\"Start\""), std::string::npos);
  std::filesystem::remove_all(dir);
}

// The content tools bake the town's navigation mesh with the hash of its sources; the game scene must load that
// bake (python3 tools/bake_navmesh.py after a change to the town), not build the mesh at every level load.
TEST(HeadlessRun, TheShippedGameSceneLoadsItsBakedNavigationMesh) {
  const auto dir = std::filesystem::temp_directory_path() / ("tendrils-navbake-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  app::Options options;
  options.headless = true;
  options.quiet = true;
  options.dataDir = dir.string();
  options.startScene = 1;
  {
    app::Session session(options, 1.0 / 60.0);
    ASSERT_TRUE(session.ok()) << session.error();
    const auto surfaces = session.world().findObjectsOfType<engine::NavMeshSurface>(true);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_FALSE(surfaces[0]->bakeFile.empty());
    EXPECT_TRUE(surfaces[0]->loadedFromBakeFile()) << "the bake is missing or stale: run python3 tools/bake_navmesh.py";
    EXPECT_FALSE(surfaces[0]->wroteBakeFile()) << "the game never rewrites its content";
    EXPECT_GT(surfaces[0]->mesh().polygonCount(), 100);
  }
  std::filesystem::remove_all(dir);
}

// A screenshot of the first frame (the default frame) shows the start-up scene's splash, not a black screen.
TEST(HeadlessRun, TheFirstFrameShowsTheSceneAndIsNotBlack) {
  const auto dir = std::filesystem::temp_directory_path() / ("tendrils-first-frame-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto shot = dir / "first.png";
  // In a process of its own: closing a GL context unloads the driver, whose own allocations the leak checker would
  // then report from an unknown module.
  std::filesystem::create_directories(dir);
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(TENDRILS_EXECUTABLE) +
                              "' --headless --size 120x200 --screenshot '" + shot.string() + "' --data-dir '" +
                              dir.string() + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (status != 0 && !std::filesystem::exists(shot)) GTEST_SKIP() << "no OpenGL context on this machine";
  const auto image = engine::render::loadImage(shot.string());
  ASSERT_TRUE(image);
  std::size_t dark = 0;
  for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
    if (image->rgba[i] < 16 && image->rgba[i + 1] < 16 && image->rgba[i + 2] < 16) ++dark;
  }
  EXPECT_LT(dark, image->rgba.size() / 4 / 10) << "at most a tenth of the first frame is black";
  std::filesystem::remove_all(dir);
}
