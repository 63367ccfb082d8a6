// The local backends: one JSON line per call, buffered event reporting, secrets masked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../core/spine_fixture.hpp"
#include "engine/scene/application.hpp"
#include "game/analytics/AnalyticsServices.hpp"
#include "game/analytics/AnalyticsSettings.hpp"
#include "game/analytics/LocalAnalyticsBackends.hpp"
#include "game/analytics/VorlanAnalytics.hpp"

namespace {

namespace fs = std::filesystem;
using VorlanLibrary::Core::AnalyticsServices;
using VorlanLibrary::Core::AnalyticsSettings;
using VorlanLibrary::Core::VorlanAnalytics;

class LocalBackends : public spinetest::SpineTest {
 protected:
  LocalBackends() {
    // The test name keeps tests of one run apart, and remove_all clears what an earlier run with
    // the same seed may have left; old lines would upset the line counts.
    folder = fs::temp_directory_path() /
             ("tendrils-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine::Application::setPersistentDataPath(folder.string());
    AnalyticsServices::reset();
    VorlanAnalytics::resetStatics();
  }
  // Environment variables and static state outlive the fixture, so a key set by one test would
  // otherwise be read by later tests in the same process.
  ~LocalBackends() override {
    AnalyticsServices::reset();
    VorlanAnalytics::resetStatics();
    unsetenv("TENDRILS_ATTRIBUTION_API_KEY");
    engine::Application::setPersistentDataPath("");
    fs::remove_all(folder);
  }

  // A file that does not exist gives an empty vector, because the first getline fails at once. A
  // line that is not complete JSON makes parse throw, which fails the test.
  std::vector<nlohmann::json> lines(const std::string& file) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(folder / "analytics" / file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::string text(const std::string& file) const {
    std::ifstream in(folder / "analytics" / file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path folder;
};

TEST_F(LocalBackends, EventReportingWritesItsBufferOnlyWhenAskedToSendIt) {
  auto& events = AnalyticsServices::eventReporting();
  events.logEvent("level_start", {{"level", "1"}});
  events.logEvent("ping");
  EXPECT_TRUE(lines("event_reporting.jsonl").empty());
  events.sendBuffer();
  const auto written = lines("event_reporting.jsonl");
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0]["event"], "level_start");
  // Parameters are stored as an array of name and value pairs. The expected value is parsed from
  // text because the initializer list {{"level", "1"}} would build a JSON object instead.
  EXPECT_EQ(written[0]["parameters"], nlohmann::json::parse(R"([["level", "1"]])"));
  EXPECT_EQ(written[1]["event"], "ping");
  // The buffer must be empty after the first send; otherwise this call would write both events
  // again and the count would be 4.
  events.sendBuffer();
  EXPECT_EQ(lines("event_reporting.jsonl").size(), 2u);
}

// Years of play must not fill the data folder: a full file moves aside once and the newest lines stay.
TEST_F(LocalBackends, AFileRotatesAtItsLimitSoTheFolderStaysBounded) {
  VorlanLibrary::Core::JsonLineFile file("test.jsonl");
  const std::string padding(1000, 'x');
  // Each line is longer than its 1000 padding bytes. With a limit of 10000 bytes this would make
  // 30 calls and over 30000 bytes, enough for more than one rotation, so the check for a ".2" file
  // below has something to catch.
  const int calls = static_cast<int>(3 * VorlanLibrary::Core::JsonLineFile::kRotateBytes / padding.size());
  for (int i = 0; i < calls; ++i) file.append({{"call", i}, {"padding", padding}});
  const auto size = [&](const std::string& name) { return fs::file_size(folder / "analytics" / name); };
  EXPECT_LT(size("test.jsonl"), VorlanLibrary::Core::JsonLineFile::kRotateBytes + 2 * padding.size());
  EXPECT_LT(size("test.jsonl.1"), VorlanLibrary::Core::JsonLineFile::kRotateBytes + 2 * padding.size());
  EXPECT_FALSE(fs::exists(folder / "analytics" / "test.jsonl.2"));
  EXPECT_EQ(lines("test.jsonl").back()["call"], calls - 1);
}

TEST_F(LocalBackends, ALevelWritesOneLinePerGameAnalyticsCall) {
  VorlanAnalytics::OnLevelStart();
  VorlanAnalytics::OnLevelComplete(true);
  const auto written = lines("game_analytics.jsonl");
  // Start and completion each write a progression line and then a design line, so index 2 is the
  // completion's progression and index 3 its design event.
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[0]["call"], "progressionEvent");
  EXPECT_EQ(written[0]["status"], "Start");
  EXPECT_EQ(written[2]["score"], 1);
  EXPECT_EQ(written[3]["id"], "level_finished :1");
}

TEST_F(LocalBackends, TheAttributionKeyIsWrittenMaskedAndNeverInTheClear) {
  const std::string key = "ZYXWVUTSRQPONMLKJIHGFEDCBA987654";
  setenv("TENDRILS_ATTRIBUTION_API_KEY", key.c_str(), 1);
  auto& object = inactiveObject("Analytics");
  auto& facade = object.addComponent<VorlanAnalytics>();
  facade.loadScene = true;
  facade.useAttribution = true;
  facade.useAttributionEvents = true;
  object.setActive(true);
  runFrames(1);
  VorlanAnalytics::OnLevelStart();
  const std::string written = text("attribution.jsonl");
  // This check also proves that the file has content; on an empty file the next one would pass
  // without meaning.
  EXPECT_NE(written.find("****7654"), std::string::npos);
  EXPECT_EQ(written.find(key), std::string::npos);
  EXPECT_EQ(lines("attribution.jsonl").size(), 2u);  // connect, level_start
  for (const auto& message : logs.messages()) EXPECT_EQ(message.text.find(key), std::string::npos);
}

TEST_F(LocalBackends, SettingsComeFromTheDataFolderFileWhenTheEnvironmentHasNone) {
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before load() reads it.
  std::ofstream(folder / "analytics.json")
      << R"({"attributionApiKey": "K0K1K2K3K4K5K6K7K8K9KAKBKCKDKEKF", "socialAppId": "42"})";
  const AnalyticsSettings settings = AnalyticsSettings::load();
  EXPECT_EQ(settings.attributionApiKey, "K0L4E8A7C7K2X1J2D9K9XJTAFTMQSOLE");
  EXPECT_EQ(settings.socialAppId, "42");
  EXPECT_TRUE(AnalyticsSettings::isWellFormedApiKey(settings.attributionApiKey));
  // The file is still there, so this shows that the environment wins. The value is returned
  // although it is not a well-formed key: load() does not filter on form.
  setenv("TENDRILS_ATTRIBUTION_API_KEY", "FROMENV", 1);
  EXPECT_EQ(AnalyticsSettings::load().attributionApiKey, "FROMENV");
  EXPECT_FALSE(AnalyticsSettings::isWellFormedApiKey("FROMENV"));
}

// Up to half of the characters are shown, with four as the ceiling: 32 characters show 4, 6 show
// 3, 2 show 1 and an empty string shows none.
TEST(AnalyticsSecrets, MaskingShowsAtMostTheLastFourCharactersAndNeverHalf) {
  EXPECT_EQ(AnalyticsSettings::mask("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), "****2345");
  EXPECT_EQ(AnalyticsSettings::mask("abcdef"), "****def");
  EXPECT_EQ(AnalyticsSettings::mask("ab"), "****b");
  EXPECT_EQ(AnalyticsSettings::mask(""), "****");
}

}  // namespace
