// Seeded autoplayed levels with the offline mixer and the recording haptics backend: every kill and every weapon
// landing on the boss is heard at once, kills and the result are felt, and the player's two switches silence both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "audio_recording.hpp"
#include "autoplay.hpp"
#include "command_line.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_format.hpp"
#include "engine/audio/offline_recorder.hpp"
#include "engine/haptics/haptics.hpp"
#include "engine/haptics/recording_haptics.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/world.hpp"
#include "game/boss/BossModeScript.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/core/StorageManager.hpp"
#include "game/crowd/LootScript.hpp"
#include "session.hpp"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
constexpr std::size_t kSamplesPerFrame = 800 * engine::audio_format::kChannels;

struct PlayedRun {
  std::vector<float> samples;                  // the mix, interleaved stereo
  std::vector<std::uint64_t> killFrames;       // frames whose loot total rose (the carry of a kill)
  std::vector<std::uint64_t> bossHitFrames;    // frames whose boss health fell
  std::vector<engine::HapticPattern> haptics;  // what the backend was asked to play
  bool won = false;
};

int lootTotal(engine::World& world) {
  const LootScript* loot = world.findObjectOfType<LootScript>();
  if (!loot) return 0;
  int total = 0;
  for (int n : loot->numberForLoot) total += n;
  return total;
}

// One seeded autoplayed level (or `frames` frames) on a fresh data folder; `switchesOn` false stores both switches
// off before the first scene loads.
PlayedRun play(std::uint32_t seed, bool switchesOn, std::uint64_t frames, const std::filesystem::path& dataDir) {
  std::filesystem::remove_all(dataDir);
  const auto parsed = app::parseCommandLine({"--headless", "--autoplay", "--levels", "1", "--scene", "1", "--quiet",
                                             "--seed", std::to_string(seed), "--data-dir", dataDir.string()});
  EXPECT_EQ(parsed.error, "");
  // An earlier session of this process announced its quit; this one starts afresh.
  engine::Application::reset();
  engine::Audio::install(engine::AudioDevice::offline());
  PlayedRun run;
  engine::OfflineRecorder recorder;
  {
    app::Session session(parsed.options, kFrameTime);
    EXPECT_TRUE(session.ok()) << session.error();
    EXPECT_NE(StorageManager::Instance(), nullptr) << "the switches must be readable, or silence proves nothing";
    if (!switchesOn) {
      engine::Preferences::setInt(PreferenceKeys::SoundOn, 0);
      engine::Preferences::setInt(PreferenceKeys::HapticsOn, 0);
    }
    auto backend = std::make_unique<engine::RecordingHapticsBackend>();
    const engine::RecordingHapticsBackend* haptics = backend.get();
    engine::Haptics::install(std::move(backend));
    app::AutoplayDriver autoplay(session.input(), parsed.options.width, parsed.options.height, 1);
    int loot = 0;
    float health = -1.0f;
    double elapsed = 0.0;
    for (std::uint64_t frame = 1; frame <= frames && !autoplay.finished(); ++frame) {
      const BossModeScript* before = session.world().findObjectOfType<BossModeScript>();
      const bool wasOver = before && before->isFightOver();
      autoplay.beforeTick(session.world());
      session.world().tick(kFrameTime);
      elapsed += kFrameTime;
      recorder.advanceTo(elapsed);
      autoplay.afterTick(session.world(), frame, false);
      if (const int now = lootTotal(session.world()); now > loot) run.killFrames.push_back(frame);
      loot = lootTotal(session.world());
      if (const BossModeScript* fight = session.world().findObjectOfType<BossModeScript>()) {
        // Weapons still land after the result; those are no hits of the fight.
        if (health >= 0.0f && fight->bossCurrentHealh < health && !wasOver) run.bossHitFrames.push_back(frame);
        health = fight->hasFightStarted() ? fight->bossCurrentHealh : -1.0f;
      }
    }
    run.haptics = haptics->played();
    run.won = !autoplay.levels().empty() && autoplay.levels().front().won;
  }
  run.samples = recorder.samples();
  std::filesystem::remove_all(dataDir);
  return run;
}

// The loudest sample of frames [first, last] (1-based frames; frame f's sound is mixed into its own block).
float peakOfFrames(const std::vector<float>& samples, std::uint64_t first, std::uint64_t last) {
  const std::size_t begin = static_cast<std::size_t>(first - 1) * kSamplesPerFrame;
  const std::size_t end = std::min(samples.size(), static_cast<std::size_t>(last) * kSamplesPerFrame);
  float peak = 0.0f;
  for (std::size_t i = begin; i < end; ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

std::filesystem::path scratch(const char* name) {
  return std::filesystem::temp_directory_path() / ("tendrils-feedback-" + std::to_string(::getpid()) + "-" + name);
}

// The squelch plays at the kill, the loot counts at the carry 0.35 s (21 frames) later.
constexpr std::uint64_t kKillToCarry = 21;
// Louder than the music can ever be (its volume 0.16 on a loop normalised to 0.9), well below a squelch or a hit.
constexpr float kCuePeak = 0.3f;

}  // namespace

TEST(FeedbackRun, AWholeLevelSoundsAtEveryKillAndBossHitAndRecordsTheHapticPatterns) {
  const PlayedRun run = play(7, true, 60 * 180, scratch("on"));
  ASSERT_TRUE(run.won) << "seed 7 wins its first level";
  ASSERT_GE(run.killFrames.size(), 5u);
  ASSERT_GE(run.bossHitFrames.size(), 5u);

  float quietestKill = 1.0f;
  for (const std::uint64_t carry : run.killFrames) {
    // Within three frames of the kill itself.
    const float peak = peakOfFrames(run.samples, carry - kKillToCarry, carry - kKillToCarry + 3);
    EXPECT_GT(peak, kCuePeak) << "no squelch at the kill carried in frame " << carry;
    quietestKill = std::min(quietestKill, peak);
  }
  float quietestHit = 1.0f;
  for (const std::uint64_t hit : run.bossHitFrames) {
    const float peak = peakOfFrames(run.samples, hit, hit + 3);
    EXPECT_GT(peak, kCuePeak) << "no hit sound at the boss hit of frame " << hit;
    quietestHit = std::min(quietestHit, peak);
  }
  std::printf("feedback: %zu kills, quietest kill peak %.3f; %zu boss hits, quietest hit peak %.3f\n",
              run.killFrames.size(), quietestKill, run.bossHitFrames.size(), quietestHit);

  const auto count = [&](engine::HapticPattern p) { return std::count(run.haptics.begin(), run.haptics.end(), p); };
  EXPECT_EQ(count(engine::HapticPattern::LightImpact), static_cast<long>(run.killFrames.size()));
  EXPECT_EQ(count(engine::HapticPattern::MediumImpact), static_cast<long>(run.bossHitFrames.size()));
  EXPECT_EQ(count(engine::HapticPattern::Success), 1);
  EXPECT_EQ(count(engine::HapticPattern::Failure), 0);
}

TEST(FeedbackRun, WithBothSwitchesOffKillsAreSilentAndFeltNowhere) {
  // Long enough for several kills, music included.
  const PlayedRun run = play(7, false, 60 * 20, scratch("off"));
  ASSERT_GE(run.killFrames.size(), 2u);
  EXPECT_EQ(peakOfFrames(run.samples, 1, run.samples.size() / kSamplesPerFrame), 0.0f);
  EXPECT_TRUE(run.haptics.empty());
}
