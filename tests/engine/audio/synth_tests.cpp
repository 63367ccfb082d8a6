/*
 * Checks the sounds that are computed instead of loaded: the list of named clips, and
 * synthesize(), which turns tone definitions into a clip. Most checks read a clip as interleaved
 * stereo floats, while repeatability is checked on the stored 16-bit samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_format.hpp"
#include "engine/audio/synth.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

// The loudest absolute sample over both sides, or 0 for an empty clip.
float peak(const AudioClip& clip) {
  float p = 0.0f;
  for (float s : clip.stereoSamples()) p = std::max(p, std::abs(s));
  return p;
}

TEST(SynthesisedClips, EveryNamedClipIsShortAudibleInRangeAndRepeatable) {
  ASSERT_EQ(synthesizedClipNames().size(), 7u);
  for (std::string_view name : synthesizedClipNames()) {
    const AudioClip clip = synthesizedClip(name);
    EXPECT_EQ(clip.name(), name);
    EXPECT_GT(clip.durationSeconds(), 0.01f) << name;
    EXPECT_LT(clip.durationSeconds(), 1.5f) << name;
    EXPECT_GT(peak(clip), 0.1f) << name << " is audible";
    EXPECT_LE(peak(clip), 1.0f) << name;
    const std::vector<float> samples = clip.stereoSamples();
    EXPECT_LT(std::abs(samples[samples.size() - 1]), 0.05f) << name << " fades out instead of clicking";
    const AudioClip again = synthesizedClip(name);
    // Equality is exact, so a clip may not depend on anything that changes between two calls.
    EXPECT_TRUE(std::ranges::equal(clip.pcm(), again.pcm())) << name << " is deterministic";
  }
}

TEST(SynthesisedClips, UnknownNameLogsAnErrorAndGivesAnEmptyClip) {
  log::LogCapture capture;
  EXPECT_TRUE(synthesizedClip("boing").empty());
  EXPECT_EQ(capture.countAt(log::Level::Error), 1);
  EXPECT_TRUE(capture.contains("\"boing\""));
}

TEST(Synthesis, ToneStartsAtItsOffsetAndTheClipEndsWithTheLastTone) {
  const ToneDefinition tones[] = {
      {.waveform = Waveform::Square,
       .startSeconds = 0.5f,
       .durationSeconds = 0.1f,
       .attackSeconds = 0.0f,
       .decayPower = 0.0f,
       .volume = 0.5f},
  };
  const AudioClip clip = synthesize("late", tones);
  EXPECT_NEAR(clip.durationSeconds(), 0.6f, 1e-3f);
  const std::vector<float> samples = clip.stereoSamples();
  // 0.5 s at 48 kHz is 24000 frames, doubled because left and right are interleaved.
  const std::size_t toneStart = std::size_t{24000} * 2;
  EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + toneStart, [](float s) { return s == 0.0f; }));
  // A flat envelope at volume 0.5: the square wave sits at +-0.5.
  EXPECT_TRUE(std::all_of(samples.begin() + toneStart, samples.end(),
                          [](float s) { return std::abs(std::abs(s) - 0.5f) < 1e-6f; }));
}

TEST(Synthesis, SineHasTheRequestedPitch) {
  // No waveform is named, so this also relies on the default being a sine.
  const ToneDefinition tones[] = {
      {.durationSeconds = 1.0f, .startFrequency = 440, .endFrequency = 440, .attackSeconds = 0.0f, .decayPower = 0.0f}};
  const AudioClip clip = synthesize("a4", tones);
  int upwardCrossings = 0;
  const std::vector<float> s = clip.stereoSamples();
  // Steps over left samples only and counts each rise from below zero to zero or above, which a
  // sine makes once per cycle. A cycle cut off at either end of the clip may go uncounted, hence
  // the margin of 1.
  for (std::size_t i = 2; i < s.size(); i += 2) upwardCrossings += s[i - 2] < 0.0f && s[i] >= 0.0f;
  EXPECT_NEAR(upwardCrossings, 440, 1);
}

}  // namespace
}  // namespace engine
