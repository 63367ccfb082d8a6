/*
 * Checks a process-wide haptics service that forwards each played pattern to one installed backend
 * and drops it while the service is disabled. The fixture-based tests install a backend, play
 * patterns through the static interface, then fetch the backend again by reference to see what
 * reached it. Two further tests bypass the service and look at the pattern table and the SDL
 * backend directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/haptics/haptics.hpp"
#include "engine/haptics/null_haptics.hpp"
#include "engine/haptics/recording_haptics.hpp"
#include "engine/haptics/sdl_rumble_haptics.hpp"

namespace engine {
namespace {

// Restores the service to its start state so tests do not leak backends into each other.
class HapticsService : public ::testing::Test {
 protected:
  // The two calls are both needed, because installing a backend leaves the enabled flag as it was.
  void TearDown() override {
    Haptics::install(nullptr);
    Haptics::setEnabled(true);
  }
};

TEST_F(HapticsService, RecordingBackendKeepsTheSequencePlayed) {
  Haptics::install(std::make_unique<RecordingHapticsBackend>());
  // HeavyImpact appears twice in a row so that merging repeated patterns would fail the
  // comparison.
  const std::vector<HapticPattern> sequence{HapticPattern::Selection, HapticPattern::HeavyImpact,
                                            HapticPattern::HeavyImpact, HapticPattern::Success, HapticPattern::Failure};
  for (HapticPattern pattern : sequence) Haptics::play(pattern);
  const auto& recording = static_cast<RecordingHapticsBackend&>(Haptics::backend());
  EXPECT_EQ(recording.played(), sequence);
  EXPECT_TRUE(Haptics::isSupported());
}

TEST_F(HapticsService, DisabledServicePlaysNothingAndTheSettingOutlivesInstall) {
  Haptics::setEnabled(false);
  // Installing while disabled must not switch playback back on, or Warning would show up in the
  // recording.
  Haptics::install(std::make_unique<RecordingHapticsBackend>());
  Haptics::play(HapticPattern::Warning);
  Haptics::setEnabled(true);
  Haptics::play(HapticPattern::LightImpact);
  EXPECT_EQ(static_cast<RecordingHapticsBackend&>(Haptics::backend()).played(),
            std::vector<HapticPattern>{HapticPattern::LightImpact});
}

TEST_F(HapticsService, WithoutABackendPlayIsAnUnsupportedNoOp) {
  Haptics::install(nullptr);
  // The pointer form of dynamic_cast yields null on a mismatch instead of throwing.
  EXPECT_NE(dynamic_cast<NullHapticsBackend*>(&Haptics::backend()), nullptr);
  EXPECT_FALSE(Haptics::isSupported());
  for (HapticPattern pattern : kAllHapticPatterns) Haptics::play(pattern);
}

TEST(HapticPatterns, EveryPatternHasItsOwnNameAndAShortDistinctPulse) {
  std::set<std::string_view> names;
  std::set<std::tuple<int, int, int>> pulses;
  for (HapticPattern pattern : kAllHapticPatterns) {
    names.insert(hapticPatternName(pattern));
    const RumblePulse pulse = rumbleFor(pattern);
    EXPECT_GT(pulse.milliseconds, 0u) << hapticPatternName(pattern);
    EXPECT_LE(pulse.milliseconds, 250u) << hapticPatternName(pattern) << " is short";
    // Patterns may share one or two of these values, but not all three, since equal triples
    // collapse in the set.
    pulses.insert({pulse.lowFrequency, pulse.highFrequency, static_cast<int>(pulse.milliseconds)});
  }
  EXPECT_EQ(names.size(), kAllHapticPatterns.size());
  EXPECT_EQ(pulses.size(), kAllHapticPatterns.size());
  EXPECT_LT(rumbleFor(HapticPattern::LightImpact).lowFrequency, rumbleFor(HapticPattern::MediumImpact).lowFrequency);
  EXPECT_LT(rumbleFor(HapticPattern::MediumImpact).lowFrequency, rumbleFor(HapticPattern::HeavyImpact).lowFrequency);
}

TEST(SdlRumbleHaptics, WithoutAControllerIsAnUnsupportedNoOp) {
  SdlRumbleHapticsBackend backend;
  // The outcome depends on attached hardware, so the test skips instead of failing.
  if (backend.isSupported()) GTEST_SKIP() << "a rumble controller is attached to this machine";
  for (HapticPattern pattern : kAllHapticPatterns) backend.play(pattern);
  EXPECT_FALSE(backend.isSupported());
}

}  // namespace
}  // namespace engine
