/*
 * Writes small WAV files and checks what loading turns them into: stereo float samples at the
 * device rate, named after the file. Input at that rate is compared exactly, resampled input
 * within a tolerance, and unreadable input must give an empty clip and one logged error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/log/log.hpp"
#include "test_files.hpp"

namespace engine {
namespace {

TEST(WavLoading, MonoSixteenBitAtDeviceRateIsCopiedToBothChannels) {
  testing::TemporaryFolder folder;
  const auto path = folder.path() / "blip.wav";
  // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1.
  const std::int16_t samples[] = {0, 16384, -16384, -32768};
  testing::writeWav16(path, 48000, 1, samples);

  const AudioClip clip = AudioClip::loadWav(path);
  EXPECT_EQ(clip.name(), "blip");
  ASSERT_EQ(clip.frameCount(), 4u);
  const std::vector<float> expected{0.0f, 0.0f, 0.5f, 0.5f, -0.5f, -0.5f, -1.0f, -1.0f};
  EXPECT_EQ(std::vector<float>(clip.samples().begin(), clip.samples().end()), expected);
}

TEST(WavLoading, StereoAtOtherRatesIsResampledKeepingDurationAndChannels) {
  testing::TemporaryFolder folder;
  // Rates on both sides of 48000, so both upsampling and downsampling are covered.
  for (int rate : {8000, 22050, 24000, 44100, 96000}) {
    const auto path = folder.path() / ("rate_" + std::to_string(rate) + ".wav");
    std::vector<std::int16_t> samples;
    for (int i = 0; i < rate / 10; ++i) {  // 0.1 s: left +0.25, right -0.5
      samples.push_back(8192);
      samples.push_back(-16384);
    }
    testing::writeWav16(path, rate, 2, samples);

    const AudioClip clip = AudioClip::loadWav(path);
    EXPECT_NEAR(clip.durationSeconds(), 0.1f, 0.001f) << rate << " Hz";
    // About 4800 frames are expected. Stopping here on a short clip keeps the subspan below in
    // range; its offset, frameCount / 2 * 2, is the left sample of the middle frame.
    ASSERT_GT(clip.frameCount(), 1000u) << rate << " Hz";
    // A constant signal stays constant through the resampler (within its ripple), away from its edges.
    const auto middle = clip.samples().subspan(clip.frameCount() / 2 * 2, 2);
    EXPECT_NEAR(middle[0], 0.25f, 5e-3f) << rate << " Hz";
    EXPECT_NEAR(middle[1], -0.5f, 5e-3f) << rate << " Hz";
  }
}

TEST(WavLoading, MissingOrBrokenFileLogsThePathAndGivesAnEmptyClip) {
  testing::TemporaryFolder folder;
  const auto broken = folder.path() / "broken.wav";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load.
  std::ofstream(broken) << "this is not a RIFF file";
  for (const auto& path : {folder.path() / "missing.wav", broken}) {
    // A fresh capture per path lets each failure be counted as exactly one error.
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
