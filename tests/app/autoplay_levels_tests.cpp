// Whole levels played by the autoplay driver on the headless host: shop, hunt, arena, fight, result, reload, twenty
// times, against the authored game scene with only its countdown shortened (a copy of the content folder, as the
// whole-frame benchmark makes one). The persisted progress is then checked against the game's rules replayed over
// the sequence of results the run printed.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/data_folder.hpp"
#include "engine/prefs/preference_store.hpp"
#include "host.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Short enough for a sanitizer build, long enough that some levels are won and some lost.
constexpr int kCountdown = 5;
constexpr int kLevels = 20;
constexpr std::uint32_t kSeed = 11;
// Two physics steps per frame: half the frames of 1/60 for the same game time.
const char* const kFrameTime = "0.04";

struct Level {
  int level = 0, kills = 0, weapons = 0, reward = 0, money = 0;
  bool won = false;
};

// Every component of the given type in a scene file's object, at any depth.
void collect(json& object, const std::string& type, std::vector<json*>& out) {
  if (object.contains("components")) {
    for (json& component : object["components"]) {
      if (component.value("type", "") == type) out.push_back(&component);
    }
  }
  if (object.contains("children")) {
    for (json& child : object["children"]) collect(child, type, out);
  }
}

json& onlyComponent(json& scene, const std::string& type) {
  std::vector<json*> found;
  for (json& object : scene["objects"]) collect(object, type, found);
  EXPECT_EQ(found.size(), 1u) << "one " << type << " in the game scene";
  if (found.empty()) throw std::runtime_error("no " + type + " in the game scene");
  return *found.front();
}

// What the authored scene says, for replaying the rules.
struct Authored {
  int maxHumanType = 1;
  float creatureSpeed = 5.0f;
};

// A copy of the content folder whose countdown is kCountdown seconds.
Authored copyContentWithShortCountdown(const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to.parent_path());
  fs::copy(engine::contentDirectory(), to, fs::copy_options::recursive);
  const fs::path file = to / "scenes" / "game.json";
  json scene = json::parse(std::ifstream(file));
  Authored authored;
  json& timer = onlyComponent(scene, "Timer");
  timer["fields"]["timeNumb"] = kCountdown;
  authored.maxHumanType = onlyComponent(scene, "BossModeScript")["fields"].value("maxHumanType", 1);
  authored.creatureSpeed = onlyComponent(scene, "PlayerController")["fields"].value("speed", 5.0f);
  std::ofstream(file) << scene.dump();
  return authored;
}

struct PlayedRun {
  int exitCode = -1;
  int errors = 0;
  std::string output;
  std::vector<Level> levels;
  std::vector<std::string> lines;  // the level lines as printed
};

PlayedRun playLevels(const fs::path& content, const fs::path& data) {
  fs::remove_all(data);
  const auto parsed =
      app::parseCommandLine({"--headless", "--autoplay", "--levels", std::to_string(kLevels), "--scene", "1", "--quiet",
                             "--seed", std::to_string(kSeed), "--fixed-dt", kFrameTime, "--frames", "200000",
                             "--content", content.string(), "--data-dir", data.string()});
  EXPECT_EQ(parsed.error, "");
  engine::log::LogCapture logs;
  PlayedRun run;
  testing::internal::CaptureStdout();
  run.exitCode = app::runHeadless(parsed.options);
  run.output = testing::internal::GetCapturedStdout();
  run.errors = logs.countAt(engine::log::Level::Error);

  const std::regex line(R"(level (\d+): kills (\d+), weapons (\d+), result (won|lost), reward (\d+), money (-?\d+))");
  std::istringstream lines(run.output);
  for (std::string text; std::getline(lines, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    run.lines.push_back(text);
    run.levels.push_back(
        Level{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[5]), std::stoi(m[6]), m[4] == "won"});
  }
  return run;
}

// Money spent on n purchases of one upgrade: free, then 5, 10, ... 5 (n - 1).
int spentOn(int purchases) { return purchases < 1 ? 0 : 5 * purchases * (purchases - 1) / 2; }

}  // namespace

// Twenty levels through the finger's input: some are won and some lost, every level line and the stored progress
// agree with the rules for that sequence of results (level number, boss health, human types, rewards, money from
// kills and rewards less what the upgrades cost), and the same seed plays the same twenty levels again.
TEST(AutoplayLevels, TwentySeededLevelsWinAndLoseStoreWhatTheRulesGiveAndRepeat) {
  const fs::path base = fs::temp_directory_path() / ("tendrils-levels-" + std::to_string(::getpid()));
  const Authored authored = copyContentWithShortCountdown(base / "content");

  const PlayedRun first = playLevels(base / "content", base / "a");
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.errors, 0);
  ASSERT_EQ(first.levels.size(), static_cast<std::size_t>(kLevels)) << first.output;

  // The rules, replayed over the printed results.
  int level = 1;
  int humanTypes = 1;
  float bossHealth = 20.0f;
  int wins = 0;
  int earned = 0;
  int previousMoney = 0;
  for (std::size_t i = 0; i < first.levels.size(); ++i) {
    const Level& l = first.levels[i];
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(l.level, level) << "a failed level is played again, a won one leads to the next";
    EXPECT_LE(l.weapons, l.kills) << "only gathered weapons are thrown";
    if (l.won) {
      EXPECT_GE(l.reward, 20);
      EXPECT_LE(l.reward, 49);
    } else {
      EXPECT_EQ(l.reward, 10);
    }
    // Between two results money only comes from kills and the reward; the rest went on upgrades, whose prices
    // are multiples of 5.
    const int spent = previousMoney + l.kills + l.reward - l.money;
    EXPECT_GE(spent, 0);
    EXPECT_EQ(spent % 5, 0);
    previousMoney = l.money;
    earned += l.kills + l.reward;
    if (l.won) {
      ++wins;
      if (humanTypes < authored.maxHumanType && level % 2 != 0) ++humanTypes;
      if (level >= 2) bossHealth = bossHealth + bossHealth / 100.0f * 25.0f;
      ++level;
    }
  }
  EXPECT_GT(wins, 0);
  EXPECT_LT(wins, kLevels) << "the boss should win some fights too";
  // The summary counts every level's kills once, the last one included.
  int killSum = 0;
  for (const Level& l : first.levels) killSum += l.kills;
  const auto done = first.output.find("autoplay: done after ");
  ASSERT_NE(done, std::string::npos) << first.output;
  const auto killsAt = first.output.find(" frames: ", done);
  EXPECT_EQ(std::atoi(first.output.c_str() + killsAt + 9), killSum) << first.output.substr(done, 120);

  const auto store = engine::PreferenceStore::open(engine::preferencesFile(base / "a"));
  EXPECT_EQ(store->getInt("Lvl"), level);
  EXPECT_FLOAT_EQ(store->getFloat("BossHealth"), bossHealth);
  EXPECT_EQ(store->getInt("HumanType"), humanTypes);
  // Each upgrade was bought by tapping its button: the stored level is 1 + purchases, the next price 5 per purchase,
  // and the effect grew by one step per purchase.
  const int timeBought = static_cast<int>(store->getFloat("TimeLvl", 1.0f)) - 1;
  const int legsBought = static_cast<int>(store->getFloat("SpeedLvl", 1.0f)) - 1;
  const int powerBought = static_cast<int>(store->getFloat("PowerLvl", 1.0f)) - 1;
  EXPECT_GE(timeBought, 1);
  EXPECT_GE(legsBought, 1);
  EXPECT_GE(powerBought, 1);
  EXPECT_EQ(store->getInt("TimeCost"), 5 * timeBought);
  EXPECT_EQ(store->getInt("LegsCost"), 5 * legsBought);
  EXPECT_EQ(store->getInt("PowerCost"), 5 * powerBought);
  EXPECT_EQ(store->getInt("TimeUpgrade"), kCountdown + timeBought);
  EXPECT_FLOAT_EQ(store->getFloat("SpeedUpgrade"), authored.creatureSpeed + 0.25f * static_cast<float>(legsBought));
  float power = 1.0f;
  for (int i = 0; i < powerBought; ++i) power += 0.1f;
  EXPECT_FLOAT_EQ(store->getFloat("PowerUpgrade"), power);
  const int spent = spentOn(timeBought) + spentOn(legsBought) + spentOn(powerBought);
  EXPECT_EQ(store->getInt("TotalMoney"), earned - spent);
  EXPECT_EQ(store->getInt("TotalMoney"), first.levels.back().money);

  const PlayedRun second = playLevels(base / "content", base / "b");
  EXPECT_EQ(second.lines, first.lines) << "two runs with seed " << kSeed << " played differently";
  fs::remove_all(base);
}
