#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/audio/mixer.hpp"

namespace engine {
namespace {

// A clip holding `frames` frames of (left, right).
AudioClip constantClip(float left, float right, int frames) {
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(left);
    samples.push_back(right);
  }
  return AudioClip::fromSamples("constant", std::move(samples));
}

// Each call advances the voices by `frames`, so calls made just for that effect may ignore the
// result.
std::vector<float> mix(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, 123.0f);  // garbage: mix() must overwrite it
  mixer.mix(out.data(), frames);
  return out;
}

TEST(Mixer, OverlappingOneShotsSumWithoutCuttingEachOther) {
  Mixer mixer;
  mixer.playOneShot(constantClip(0.25f, -0.25f, 4));
  EXPECT_EQ(mix(mixer, 2), (std::vector<float>{0.25f, -0.25f, 0.25f, -0.25f}));
  // Starts when the first clip has two frames left, so both end together: 0.25 + 0.5 = 0.75 on the
  // left, -0.25 + 0.125 = -0.125 on the right.
  mixer.playOneShot(constantClip(0.5f, 0.125f, 2));
  EXPECT_EQ(mixer.activeVoiceCount(), 2);
  EXPECT_EQ(mix(mixer, 3), (std::vector<float>{0.75f, -0.125f, 0.75f, -0.125f, 0.0f, 0.0f}))
      << "both play to their ends, then silence";
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

// A ramp (frame i holds i / 16 on the left, minus that on the right) played at other rates: the output reads the
// clip at multiples of the rate, blending neighbouring frames, and ends when the clip's last frame is reached.
TEST(Mixer, APitchedOneShotReadsTheClipAtItsRateAndEndsSoonerOrLater) {
  struct Case {
    float pitch;
    std::vector<float> lefts;  // the left samples heard, frame by frame, until silence
  };
  const Case cases[] = {
      {2.0f, {0.0f, 0.125f, 0.25f}},  // an octave up: every other frame, half as long
      // an octave down: twice as long (the blend stops short of the last frame, which has no neighbour)
      {0.5f, {0.0f, 0.03125f, 0.0625f, 0.09375f, 0.125f, 0.15625f, 0.1875f, 0.21875f, 0.25f, 0.28125f}},
      {100.0f, {0.0f, 0.25f}},                                                                      // clamped to 4
      {std::numeric_limits<float>::quiet_NaN(), {0.0f, 0.0625f, 0.125f, 0.1875f, 0.25f, 0.3125f}},  // not a rate: 1
  };
  for (const Case& c : cases) {
    std::vector<float> samples;
    for (int i = 0; i < 6; ++i) {
      samples.push_back(static_cast<float>(i) / 16.0f);
      samples.push_back(-static_cast<float>(i) / 16.0f);
    }
    Mixer mixer;
    mixer.playOneShot(AudioClip::fromSamples("ramp", std::move(samples)), 1.0f, c.pitch);
    const std::vector<float> out = mix(mixer, 12);
    for (std::size_t f = 0; f < 12; ++f) {
      const float expected = f < c.lefts.size() ? c.lefts[f] : 0.0f;
      EXPECT_NEAR(out[f * 2], expected, 1e-6f) << "pitch " << c.pitch << ", frame " << f;
      EXPECT_NEAR(out[f * 2 + 1], -expected, 1e-6f) << "pitch " << c.pitch << ", frame " << f;
    }
    EXPECT_EQ(mixer.activeVoiceCount(), 0) << "pitch " << c.pitch;
  }
}

TEST(Mixer, SameClipPlayedTwiceOverlapsWithItself) {
  Mixer mixer;
  const AudioClip clip = constantClip(0.125f, 0.125f, 4);
  mixer.playOneShot(clip);
  // Moves the first voice on by one frame. Three frames then overlap at 0.25, and the fourth holds
  // the second voice alone at 0.125.
  mix(mixer, 1);
  mixer.playOneShot(clip);
  EXPECT_EQ(mix(mixer, 4), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.125f, 0.125f}));
}

TEST(Mixer, VoiceAndMasterVolumesScaleAndAreClampedToUnitRange) {
  struct Case {
    float voiceVolume;
    float masterVolume;
    float expected;  // for a clip sample of 0.5
  };
  const Case cases[] = {
      {1.0f, 1.0f, 0.5f},  {0.5f, 1.0f, 0.25f}, {0.5f, 0.5f, 0.125f},
      {0.0f, 1.0f, 0.0f},  {2.0f, 1.0f, 0.5f},  // volumes above 1 act as 1
      {-1.0f, 1.0f, 0.0f}, {1.0f, 3.0f, 0.5f},
  };
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.setMasterVolume(c.masterVolume);
    mixer.playOneShot(constantClip(0.5f, -0.5f, 1), c.voiceVolume);
    EXPECT_EQ(mix(mixer, 1), (std::vector<float>{c.expected, -c.expected}))
        << "voice " << c.voiceVolume << ", master " << c.masterVolume;
  }
}

TEST(Mixer, SumBeyondFullScaleClipsAfterMasterVolume) {
  Mixer mixer;
  for (int i = 0; i < 3; ++i) mixer.playOneShot(constantClip(0.5f, -0.5f, 2));
  // The sum of 1.5 is limited to 1. At half master volume it becomes 0.75; limiting before scaling
  // would give 0.5 instead.
  EXPECT_EQ(mix(mixer, 1), (std::vector<float>{1.0f, -1.0f}));
  mixer.setMasterVolume(0.5f);
  EXPECT_EQ(mix(mixer, 1), (std::vector<float>{0.75f, -0.75f})) << "master scales the sum before the clip";
}

TEST(Mixer, FullMixerStealsTheOldestVoice) {
  // Room for two voices. The amplitudes differ by powers of two, so the sum tells which voices
  // survived: 0.375 is 0.125 + 0.25, while losing the second instead would give 0.3125.
  Mixer mixer(2);
  mixer.playOneShot(constantClip(0.0625f, 0.0f, 8));  // oldest: stolen
  mixer.playOneShot(constantClip(0.125f, 0.0f, 8));
  mixer.playOneShot(constantClip(0.25f, 0.0f, 8));
  EXPECT_EQ(mixer.activeVoiceCount(), 2);
  EXPECT_EQ(mix(mixer, 1), (std::vector<float>{0.375f, 0.0f}));
  mixer.playOneShot(constantClip(0.5f, 0.0f, 8));  // now the 0.125 voice is oldest
  EXPECT_EQ(mix(mixer, 1), (std::vector<float>{0.75f, 0.0f}));
}

TEST(Mixer, FinishedVoiceIsReusedBeforeStealingAPlayingOne) {
  Mixer mixer(2);
  mixer.playOneShot(constantClip(0.0625f, 0.0f, 8));
  mixer.playOneShot(constantClip(0.125f, 0.0f, 1));
  mix(mixer, 1);  // the short one ends
  mixer.playOneShot(constantClip(0.25f, 0.0f, 8));
  // 0.0625 + 0.25; had the first voice been stolen, 0.25 alone would remain.
  EXPECT_EQ(mix(mixer, 1), (std::vector<float>{0.3125f, 0.0f})) << "the oldest, still playing, is kept";
}

TEST(Mixer, MuteSilencesWhileVoicesKeepAdvancing) {
  Mixer mixer;
  mixer.playOneShot(AudioClip::fromSamples("ramp", {0.125f, 0.125f, 0.25f, 0.25f, 0.375f, 0.375f, 0.5f, 0.5f}));
  mixer.setMuted(true);
  EXPECT_EQ(mix(mixer, 2), (std::vector<float>(4, 0.0f)));
  mixer.setMuted(false);
  EXPECT_EQ(mix(mixer, 2), (std::vector<float>{0.375f, 0.375f, 0.5f, 0.5f}));
}

TEST(Mixer, VoiceKeepsPlayingAfterEveryClipCopyIsGone) {
  Mixer mixer;
  {
    // The named clip is destroyed before the first mix, so the voice itself has to keep the
    // samples alive.
    const AudioClip clip = constantClip(0.5f, 0.5f, 3);
    mixer.playOneShot(clip);
  }
  EXPECT_EQ(mix(mixer, 3), (std::vector<float>(6, 0.5f)));
}

// Clips are kept in 16 bits: what is made from floats is rounded to the nearest 16-bit step and clamped to the
// range, and a mono clip sounds on both sides, at any pitch.
TEST(Mixer, ClipsFromFloatsAreRoundedTo16BitsAndMonoPlaysOnBothSides) {
  struct Case {
    float given;
    float heard;
  };
  constexpr float kStep = 1.0f / 32768.0f;
  const Case cases[] = {
      {0.5f, 0.5f},
      {-1.0f, -1.0f},
      {1.0f, 32767 * kStep},  // +1 is one step short
      {2.0f, 32767 * kStep},
      {-3.0f, -1.0f},
      {0.4f * kStep, 0.0f},
      {0.6f * kStep, kStep},
      {-0.6f * kStep, -kStep},
      {0.3f, 9830 * kStep},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) {
    const AudioClip clip = AudioClip::fromSamples("one", {c.given}, 1);
    ASSERT_EQ(clip.frameCount(), 1u) << c.given;
    EXPECT_EQ(clip.stereoSamples(), (std::vector<float>{c.heard, c.heard})) << c.given;
    Mixer mixer;
    mixer.playOneShot(clip);
    EXPECT_EQ(mix(mixer, 1), (std::vector<float>{c.heard, c.heard})) << c.given;
  }
  Mixer mixer;
  mixer.playOneShot(AudioClip::fromSamples("mono ramp", {0.0f, 0.25f, 0.5f, 0.75f}, 1), 1.0f, 0.5f);
  EXPECT_EQ(mix(mixer, 4), (std::vector<float>{0.0f, 0.0f, 0.125f, 0.125f, 0.25f, 0.25f, 0.375f, 0.375f}));
  EXPECT_TRUE(AudioClip::fromSamples("three channels", {0.5f, 0.5f, 0.5f}, 3).empty());
}

TEST(Mixer, EmptyClipsAndStopAllLeaveSilence) {
  Mixer mixer;
  mixer.playOneShot(AudioClip{});
  mixer.playOneShot(AudioClip::fromSamples("odd", {0.5f}));  // half a frame: empty
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
  mixer.playOneShot(constantClip(0.5f, 0.5f, 4));
  mixer.stopAll();
  EXPECT_EQ(mix(mixer, 2), (std::vector<float>(4, 0.0f)));
}

}  // namespace
}  // namespace engine
