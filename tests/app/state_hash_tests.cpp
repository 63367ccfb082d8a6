// Determinism: a seeded headless autoplay of a few whole levels, run twice, has the same state hash (every active
// object's pose and authored fields, the generator, the stored values) every 60 frames; one frame of different
// input makes the hashes part from that frame on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autoplay.hpp"
#include "command_line.hpp"
#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "host.hpp"
#include "session.hpp"
#include "state_hash.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kLevels = 3;
constexpr std::uint32_t kSeed = 7;
constexpr double kFrameTime = 0.04;
constexpr std::uint64_t kEvery = 60;

void shortenCountdown(json& object) {
  if (object.contains("components")) {
    for (json& component : object["components"]) {
      if (component.value("type", "") == "Timer") component["fields"]["timeNumb"] = 5;
    }
  }
  if (object.contains("children")) {
    for (json& child : object["children"]) shortenCountdown(child);
  }
}

// A copy of the content folder whose countdown is 5 seconds, so a level takes a few hundred frames.
void copyContent(const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to.parent_path());
  fs::copy(engine::contentDirectory(), to, fs::copy_options::recursive);
  const fs::path file = to / "scenes" / "game.json";
  json scene = json::parse(std::ifstream(file));
  for (json& object : scene["objects"]) shortenCountdown(object);
  std::ofstream(file) << scene.dump();
}

struct HashedRun {
  std::vector<std::uint64_t> hashes;  // after frames 60, 120, ...
  int levels = 0;
};

// The headless host's loop, with the autoplay driver; on frame `nudgeFrame` the finger is moved elsewhere after the
// driver has placed it.
HashedRun play(const fs::path& content, const fs::path& data, std::uint64_t nudgeFrame = 0) {
  fs::remove_all(data);
  const auto parsed =
      app::parseCommandLine({"--headless", "--autoplay", "--scene", "1", "--quiet", "--seed", std::to_string(kSeed),
                             "--content", content.string(), "--data-dir", data.string()});
  EXPECT_EQ(parsed.error, "");
  HashedRun run;
  app::Session session(parsed.options, kFrameTime);
  EXPECT_TRUE(session.ok()) << session.error();
  if (!session.ok()) return run;
  app::AutoplayDriver autoplay(session.input(), parsed.options.width, parsed.options.height, kLevels);
  for (std::uint64_t frame = 1; frame <= 20000 && !autoplay.finished(); ++frame) {
    autoplay.beforeTick(session.world());
    if (frame == nudgeFrame) session.input().queue(engine::InputEvent::pointerMove(0, engine::Vec2(5.0f, 5.0f)));
    session.world().tick(kFrameTime);
    autoplay.afterTick(session.world(), frame, false);
    if (frame % kEvery == 0) run.hashes.push_back(app::stateHash(session.world()));
  }
  run.levels = autoplay.progress().levels;
  session.shutdown();
  return run;
}

}  // namespace

TEST(StateHash, TwoSeededRunsOfSeveralLevelsAgreeEverySixtyFramesAndOneNudgedFrameTellsThemApart) {
  engine::log::setConsoleEnabled(false);
  const fs::path base = fs::temp_directory_path() / ("tendrils-hash-" + std::to_string(::getpid()));
  const fs::path authored = engine::contentDirectory();
  copyContent(base / "content");

  const HashedRun first = play(base / "content", base / "a");
  ASSERT_EQ(first.levels, kLevels);
  const HashedRun second = play(base / "content", base / "b");
  ASSERT_EQ(second.hashes.size(), first.hashes.size());
  for (std::size_t i = 0; i < first.hashes.size(); ++i) {
    ASSERT_EQ(first.hashes[i], second.hashes[i]) << "the runs part at frame " << (i + 1) * kEvery;
  }

  // The nudge comes in the first level's hunt (its countdown runs from about frame 10 to 135).
  constexpr std::uint64_t kNudge = 90;
  const HashedRun nudged = play(base / "content", base / "c", kNudge);
  ASSERT_FALSE(nudged.hashes.empty());
  EXPECT_EQ(nudged.hashes.front(), first.hashes.front()) << "frame 60 comes before the nudge";
  EXPECT_NE(nudged.hashes[1], first.hashes[1]) << "frame 120 comes after the nudge";
  engine::setContentDirectory(authored);  // --content of the runs pointed it at the copy
  fs::remove_all(base);
  engine::log::setConsoleEnabled(true);
}

// The same hash from the command line: printed every 60 frames and at the end.
TEST(StateHash, TheHeadlessHostPrintsItEverySixtyFramesAndAtTheEnd) {
  const fs::path data = fs::temp_directory_path() / ("tendrils-hash-cli-" + std::to_string(::getpid()));
  const auto parsed = app::parseCommandLine(
      {"--headless", "--state-hash", "--frames", "120", "--quiet", "--seed", "3", "--data-dir", data.string()});
  ASSERT_EQ(parsed.error, "");
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::runHeadless(parsed.options), 0);
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("state-hash frame 60: "), std::string::npos) << output;
  EXPECT_NE(output.find("state-hash frame 120: "), std::string::npos) << output;
  EXPECT_NE(output.find("state-hash: "), std::string::npos) << output;
  fs::remove_all(data);
}
