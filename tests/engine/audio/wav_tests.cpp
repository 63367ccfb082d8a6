/*
 * Writes small WAV files into a temporary folder and checks what AudioClip::loadWav makes of them.
 * Files at 48 kHz must keep their 16-bit samples, other rates are resampled, and more than two
 * channels become stereo. A file that cannot be read gives an empty clip and one logged error.
 * Levels are compared as floats in which 32768 steps make 1.0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/log/log.hpp"
#include "test_files.hpp"

namespace engine {
namespace {

// The shipped sound is 16-bit at 48 kHz: it is kept as it is in the file, and the mixer plays every sample at
// exactly v / 32768 on both sides of a mono clip.
TEST(WavLoading, SixteenBitAtDeviceRateIsKeptSampleForSampleAndMonoPlaysOnBothSides) {
  testing::TemporaryFolder folder;
  // Both arrays hold the same numbers, silence, both halves, both extremes and the smallest step.
  // One is read as six mono frames, the other as three stereo frames.
  const std::int16_t mono[] = {0, 16384, -16384, -32768, 32767, 1};
  const std::int16_t stereo[] = {0, 16384, -16384, -32768, 32767, 1};
  struct Case {
    const char* name;
    int channels;
    std::span<const std::int16_t> samples;
    std::vector<float> heard;  // interleaved stereo
  };
  // The positive peak is one step short of 1 because 16 bits reach -32768 but only 32767.
  constexpr float kTop = 32767.0f / 32768.0f, kLsb = 1.0f / 32768.0f;
  const Case cases[] = {
      {"blip", 1, mono, {0.0f, 0.0f, 0.5f, 0.5f, -0.5f, -0.5f, -1.0f, -1.0f, kTop, kTop, kLsb, kLsb}},
      {"pair", 2, stereo, {0.0f, 0.5f, -0.5f, -1.0f, kTop, kLsb}},
  };
  for (const Case& c : cases) {
    const auto path = folder.path() / (std::string(c.name) + ".wav");
    testing::writeWav16(path, 48000, c.channels, c.samples);

    const AudioClip clip = AudioClip::loadWav(path);
    EXPECT_EQ(clip.name(), c.name);
    EXPECT_EQ(clip.channels(), c.channels) << c.name;
    ASSERT_EQ(clip.frameCount(), c.heard.size() / 2) << c.name;
    EXPECT_TRUE(std::ranges::equal(clip.pcm(), c.samples)) << c.name << ": two bytes a sample, unchanged";
    EXPECT_EQ(clip.stereoSamples(), c.heard) << c.name;
    Mixer mixer;
    mixer.playOneShot(clip);
    // Sized from the expected result, two floats per frame, which the frame count asserted above
    // makes large enough for the mix() call.
    std::vector<float> out(c.heard.size());
    mixer.mix(out.data(), static_cast<int>(clip.frameCount()));
    EXPECT_EQ(out, c.heard) << c.name << " through the mixer";
  }
}

TEST(WavLoading, OtherRatesAreResampledKeepingDurationLevelAndChannelCount) {
  testing::TemporaryFolder folder;
  for (int channels : {1, 2}) {
    // Rates on both sides of 48 kHz, with whole ratios such as 24000 and uneven ones such as 22050
    // and 44100.
    for (int rate : {8000, 22050, 24000, 44100, 96000}) {
      const auto path = folder.path() / ("rate_" + std::to_string(rate) + "_" + std::to_string(channels) + ".wav");
      std::vector<std::int16_t> samples;
      for (int i = 0; i < rate / 10; ++i) {  // 0.1 s: left +0.25, right -0.5
        // 8192 / 32768 = 0.25 and -16384 / 32768 = -0.5; different sides would reveal swapped or
        // merged channels.
        samples.push_back(8192);
        if (channels == 2) samples.push_back(-16384);
      }
      testing::writeWav16(path, rate, channels, samples);

      const AudioClip clip = AudioClip::loadWav(path);
      EXPECT_EQ(clip.channels(), channels) << rate << " Hz";
      EXPECT_NEAR(clip.durationSeconds(), 0.1f, 0.001f) << rate << " Hz";
      // 0.1 s at 48 kHz is about 4800 frames. The 8000 Hz file holds only 800, so it cannot pass
      // here without being resampled.
      ASSERT_GT(clip.frameCount(), 1000u) << rate << " Hz";
      EXPECT_EQ(clip.pcm().size(), clip.frameCount() * static_cast<std::size_t>(channels));
      // A constant signal stays constant through the resampler (within its ripple), away from its edges.
      const std::vector<float> heard = clip.stereoSamples();
      // Dividing first and then doubling gives an even index, which is a left sample: 4801 frames
      // give 4800, the left side of frame 2400.
      const std::size_t middle = clip.frameCount() / 2 * 2;
      EXPECT_NEAR(heard[middle], 0.25f, 5e-3f) << rate << " Hz";
      EXPECT_NEAR(heard[middle + 1], channels == 2 ? -0.5f : 0.25f, 5e-3f) << rate << " Hz";
    }
  }
}

TEST(WavLoading, MoreThanTwoChannelsAreMixedDownToStereo) {
  testing::TemporaryFolder folder;
  const auto path = folder.path() / "surround.wav";
  std::vector<std::int16_t> samples(4800 * 6, 8192);  // 0.1 s of six channels at +0.25
  testing::writeWav16(path, 48000, 6, samples);

  const AudioClip clip = AudioClip::loadWav(path);
  EXPECT_EQ(clip.channels(), 2);
  EXPECT_EQ(clip.frameCount(), 4800u);
  const std::vector<float> heard = clip.stereoSamples();
  // Index 4800 is the left side of frame 2400, the middle of the clip. The bounds leave the
  // weights of the mixdown open and ask only for an audible level within full scale.
  EXPECT_GT(heard[4800], 0.1f);
  EXPECT_LE(heard[4800], 1.0f);
  EXPECT_EQ(heard[4800], heard[4801]) << "the same on both sides";
}

TEST(WavLoading, MissingOrBrokenFileLogsThePathAndGivesAnEmptyClip) {
  testing::TemporaryFolder folder;
  const auto broken = folder.path() / "broken.wav";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is loaded.
  std::ofstream(broken) << "this is not a RIFF file";
  for (const auto& path : {folder.path() / "missing.wav", broken}) {
    // A new capture for each file, so the count of one error applies to that file alone.
    log::LogCapture capture;
    const AudioClip clip = AudioClip::loadWav(path);
    EXPECT_TRUE(clip.empty());
    EXPECT_EQ(clip.frameCount(), 0u);
    EXPECT_EQ(capture.countAt(log::Level::Error), 1) << path;
    EXPECT_TRUE(capture.contains(path.string())) << "the error names the file";
  }
}

}  // namespace
}  // namespace engine
