#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "command_line.hpp"
#include "host.hpp"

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
