#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "command_line.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "host.hpp"

namespace {

struct RunResult {
  int exitCode = -1;
  int money = 0;
  int errors = 0;
};

RunResult playSeconds(int seconds, std::uint32_t seed, const std::filesystem::path& dataDir) {
  std::filesystem::remove_all(dataDir);
  const auto parsed = app::parseCommandLine({"--headless", "--autoplay", "--scene", "1", "--quiet", "--frames",
                                             std::to_string(seconds * 60), "--seed", std::to_string(seed), "--data-dir",
                                             dataDir.string()});
  EXPECT_EQ(parsed.error, "");
  engine::log::LogCapture logs;
  RunResult result;
  result.exitCode = app::runHeadless(parsed.options);
  result.money = engine::Preferences::getInt("TotalMoney");
  result.errors = logs.countAt(engine::log::Level::Error);
  return result;
}

}  // namespace

// One minute of play through the same pointer input a finger uses: the creature hunts, every kill pays one coin into
// the stored total, nothing reports an error, and the same seed plays the same game.
TEST(AutoplayRun, AMinuteOfSeededPlayKillsHumansStoresTheMoneyAndRepeats) {
  const auto base = std::filesystem::temp_directory_path() / ("tendrils-autoplay-" + std::to_string(::getpid()));
  const RunResult first = playSeconds(60, 7, base / "a");
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_GT(first.money, 5) << "the creature should kill a handful of humans in a minute";
  EXPECT_EQ(first.errors, 0);

  const RunResult second = playSeconds(60, 7, base / "b");
  EXPECT_EQ(second.money, first.money) << "a seeded headless run is repeatable";
  std::filesystem::remove_all(base);
}
