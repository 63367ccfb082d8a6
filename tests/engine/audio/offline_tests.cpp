// The music track of the mixer, the offline device and the WAV recording of headless runs.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/offline_recorder.hpp"
#include "test_files.hpp"

namespace engine {
namespace {

// Frame i holds (i + 1) / (2 * frames) on the left, minus that on the right.
AudioClip rampClip(int frames) {
  // With four frames the left side holds 0.125, 0.25, 0.375 and 0.5, values that both floats and
  // 16-bit samples hold exactly, so the tests can compare them with EXPECT_EQ.
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    const float v = 0.5f * static_cast<float>(i + 1) / static_cast<float>(frames);
    samples.push_back(v);
    samples.push_back(-v);
  }
  return AudioClip::fromSamples("ramp", std::move(samples));
}

AudioClip constantClip(float value, int frames) {
  return AudioClip::fromSamples("constant", std::vector<float>(static_cast<std::size_t>(frames) * 2, value));
}

std::vector<float> mix(Mixer& mixer, int frames) {
  // Two floats per frame, left then right: element 2i is the left side of frame i.
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  mixer.mix(out.data(), frames);
  return out;
}

TEST(MixerMusic, TheTrackFadesInLoopsForEverAndFadesOutWhenStopped) {
  Mixer mixer;
  mixer.playMusic(constantClip(0.5f, 1000), 1.0f);
  // One call spans the whole fade, so the first element is its quietest point and the last one its
  // end at full level.
  const std::vector<float> fadeIn = mix(mixer, Mixer::kMusicFadeFrames);
  EXPECT_LT(fadeIn[0], 0.001f) << "no click at the start";
  EXPECT_NEAR(fadeIn.back(), 0.5f, 1e-4f);
  // 24 loops of the clip have gone by; it keeps playing at full level.
  const std::vector<float> held = mix(mixer, 3000);
  // ASSERT stops at the first bad sample instead of reporting up to 6000 of them.
  for (float s : held) ASSERT_NEAR(s, 0.5f, 1e-4f);
  EXPECT_EQ(mixer.activeVoiceCount(), 0) << "the music is no one-shot voice";

  mixer.stopMusic();
  // musicPlaying() turns false at the stop itself, although the old track stays audible for the
  // length of the fade.
  EXPECT_FALSE(mixer.musicPlaying());
  const std::vector<float> fadeOut = mix(mixer, Mixer::kMusicFadeFrames);
  EXPECT_NEAR(fadeOut[0], 0.5f, 1e-3f) << "the old track fades rather than cuts";
  EXPECT_EQ(mix(mixer, 10), std::vector<float>(20, 0.0f));
}

TEST(MixerMusic, ALoopWrapsSampleExactAndAChangeCrossFades) {
  Mixer mixer;
  const AudioClip ramp = rampClip(4);
  mixer.playMusic(ramp, 1.0f);
  mix(mixer, Mixer::kMusicFadeFrames);  // 24000 frames: a whole number of loops of 4
  EXPECT_EQ(mix(mixer, 6), (std::vector<float>{0.125f, -0.125f, 0.25f, -0.25f, 0.375f, -0.375f, 0.5f, -0.5f, 0.125f,
                                               -0.125f, 0.25f, -0.25f}));
  mixer.playMusic(ramp, 0.5f);  // the same clip: only its volume changes, no restart
  // The six frames above left the loop at its third frame, so 0.375 and 0.5 come next, halved to
  // 0.1875 and 0.25. A restart would begin with 0.0625, and a fade would not reach the new volume
  // at once.
  EXPECT_EQ(mix(mixer, 2), (std::vector<float>{0.1875f, -0.1875f, 0.25f, -0.25f}));

  mixer.playMusic(constantClip(0.25f, 100), 1.0f);
  const std::vector<float> halfway = mix(mixer, Mixer::kMusicFadeFrames / 2);
  EXPECT_TRUE(mixer.musicPlaying());
  // The second half of the fade plus ten frames, so that the last sample lies past its end.
  const std::vector<float> rest = mix(mixer, Mixer::kMusicFadeFrames / 2 + 10);
  EXPECT_NEAR(rest.back(), 0.25f, 1e-4f) << "after the fade only the new track is left";
  (void)halfway;
}

TEST(OfflineDevice, MixesOnlyWhenAskedAndOtherDevicesRenderSilence) {
  auto offline = AudioDevice::offline();
  EXPECT_TRUE(offline->isOffline());
  EXPECT_FALSE(offline->isSilent());
  offline->playOneShot(constantClip(0.5f, 3), 0.5f);
  EXPECT_EQ(offline->activeVoiceCount(), 1);
  // The 9s show that rendering writes the whole buffer: the clip's three frames come out as 0.5 *
  // 0.5 = 0.25 and the fourth is overwritten with silence.
  std::vector<float> out(8, 9.0f);
  offline->renderOffline(out.data(), 4);
  EXPECT_EQ(out, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.0f, 0.0f}));

  auto silent = AudioDevice::silent();
  silent->playOneShot(constantClip(0.5f, 3));
  std::vector<float> none(4, 9.0f);
  silent->renderOffline(none.data(), 2);
  EXPECT_EQ(none, std::vector<float>(4, 0.0f));
}

TEST(OfflineRecorder, FollowsTheFrameClockExactlyAndWritesA16BitWavThatReadsBack) {
  // The recorder is given no device. It records what is played through Audio::device(), so the
  // offline device has to be installed before time advances.
  Audio::install(AudioDevice::offline());
  OfflineRecorder recorder;
  double time = 0.0;
  for (int frame = 0; frame < 3; ++frame) {
    // Played before the clock moves through the second frame, so the clip belongs to the block
    // that starts at sample frame 800.
    if (frame == 1) Audio::device().playOneShot(rampClip(4), 1.0f);
    // 1/60 has no exact binary form, yet the sum must still give 48000 / 60 = 800 sample frames
    // each time, with none lost or added by rounding.
    time += 1.0 / 60.0;
    recorder.advanceTo(time);
  }
  recorder.advanceTo(0.01);  // backwards: nothing
  ASSERT_EQ(recorder.samples().size(), 3u * 800u * 2u) << "800 frames per 1/60 s frame at 48 kHz";
  // The clip started during the second frame sounds from the first sample of that frame's block.
  EXPECT_EQ(recorder.samples()[800 * 2 - 2], 0.0f);
  EXPECT_FLOAT_EQ(recorder.samples()[800 * 2], 0.125f);
  // Offset 7 is the right side of the ramp's fourth frame, hence the negative peak.
  EXPECT_FLOAT_EQ(recorder.samples()[800 * 2 + 7], -0.5f);

  testing::TemporaryFolder folder;
  std::string error;
  const auto path = folder.path() / "run.wav";
  ASSERT_TRUE(recorder.writeWav(path, error)) << error;
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // 44 bytes of header and 3 * 800 * 2 * 2 = 9600 bytes of samples make 9644.
  ASSERT_EQ(bytes.size(), 44u + 3u * 800u * 2u * 2u) << "a canonical header and 16-bit samples";
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
  const AudioClip back = AudioClip::loadWav(path);
  ASSERT_EQ(back.frameCount(), 3u * 800u);
  const std::vector<float> read = back.stereoSamples();
  // Offset 2 is the left side of the ramp's second frame; the margin allows one 16-bit step for
  // the trip through the file.
  EXPECT_NEAR(read[800 * 2 + 2], 0.25f, 1.0f / 32767.0f);
  EXPECT_NEAR(read[800 * 2 + 7], -0.5f, 1.0f / 32767.0f);

  // The parent folder does not exist, so the failure has to come back as false with a message.
  EXPECT_FALSE(recorder.writeWav(folder.path() / "no-such-folder" / "x.wav", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  Audio::shutdown();
}

}  // namespace
}  // namespace engine
