/*
 * Checks which audio device is opened for given environment variables, and which samples reach the
 * output once a clip is played. One test walks through settings that must end in the silent
 * device; the fixture tests let SDL write the mix to a file and count sample values in it. The
 * variables must be set before a device is opened, and the device closed before the file is read,
 * which fixes the order of steps in each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/log/log.hpp"
#include "test_files.hpp"

namespace engine {
namespace {

// Sets environment variables for one test and restores the previous values afterwards.
class ScopedEnvironment {
 public:
  // The old value is copied before the change, because the pointer from getenv may not survive
  // setenv. A nullopt value unsets the variable.
  ScopedEnvironment& set(const char* name, const std::optional<std::string>& value) {
    const char* previous = std::getenv(name);
    saved_.push_back({name, previous ? std::optional<std::string>(previous) : std::nullopt});
    apply(name, value);
    return *this;
  }
  // Undoing in reverse matters when one name is set twice: from unset, setting a and then b saves
  // [nullopt, a], so a is applied first and the variable then ends up unset again.
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first.c_str(), it->second);
  }

 private:
  static void apply(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

AudioClip constantClip(float value, int frames) {
  return AudioClip::fromSamples("constant", std::vector<float>(static_cast<std::size_t>(frames) * 2, value));
}

void expectAcceptsEverything(AudioDevice& device) {
  device.playOneShot(constantClip(0.5f, 100), 0.5f);
  device.stopAll();
  device.setMasterVolume(0.25f);
  device.setMuted(true);
  EXPECT_EQ(device.masterVolume(), 0.25f);
  EXPECT_TRUE(device.muted());
  EXPECT_EQ(device.activeVoiceCount(), 0);
}

TEST(AudioDevice, FallsBackToSilentWhenAskedOrWhenThereIsNoOutput) {
  struct Case {
    const char* why;
    std::optional<std::string> tendrilsAudio;
    std::optional<std::string> sdlDriver;
    std::optional<std::string> alsaDevice;
  };
  const Case cases[] = {
      {"TENDRILS_AUDIO=silent", "silent", std::nullopt, std::nullopt},
      {"SDL_AUDIODRIVER=dummy", std::nullopt, "dummy", std::nullopt},
      {"a driver that does not exist", std::nullopt, "tendrils-no-such-driver", std::nullopt},
      {"a sound card that does not exist", std::nullopt, "alsa", "tendrils-no-such-card"},
  };
  for (const Case& c : cases) {
    // Declared first in the loop body, so it is destroyed last: the device closes before the
    // variables are restored for the next case.
    ScopedEnvironment environment;
    // Each case writes the three variables, nullopt included, so values inherited from the shell
    // cannot decide the result.
    environment.set("TENDRILS_AUDIO", c.tendrilsAudio)
        .set("SDL_AUDIODRIVER", c.sdlDriver)
        .set("AUDIODEV", c.alsaDevice);
    log::LogCapture capture;
    auto device = AudioDevice::open();
    ASSERT_NE(device, nullptr) << c.why;
    EXPECT_TRUE(device->isSilent()) << c.why;
    EXPECT_EQ(device->driverName(), "silent") << c.why;
    EXPECT_EQ(capture.messages().size(), 1u) << c.why << ": one line says what was opened";
    EXPECT_EQ(capture.countAt(log::Level::Info), 1) << c.why;
    expectAcceptsEverything(*device);
  }
}

// SDL's disk driver is a real output that writes the mixed stream to a file: it shows what a sound card
// would receive.
class DiskOutput : public ::testing::Test {
 protected:
  // Runs before the test body opens a device. Clearing TENDRILS_AUDIO keeps an inherited "silent"
  // from overriding the disk driver.
  void SetUp() override {
    environment_.set("TENDRILS_AUDIO", std::nullopt)
        .set("SDL_AUDIODRIVER", "disk")
        .set("SDL_DISKAUDIOFILE", output_.string());
  }

  // Reads the file as raw floats. The integer division drops an incomplete last sample: 10 bytes
  // give 2 floats.
  std::vector<float> writtenSamples() const {
    std::ifstream in(output_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }

  // Gives up after 10 seconds without failing, so callers must check for themselves that playback
  // ended.
  static void waitUntilSilent(AudioDevice& device) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.activeVoiceCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Member order matters: output_ is built from folder_, and on destruction the environment is
  // restored before the folder is deleted. Within this namespace testing means engine::testing,
  // hence the leading :: on the gtest base class.
  testing::TemporaryFolder folder_;
  std::filesystem::path output_ = folder_.path() / "out.f32";
  ScopedEnvironment environment_;
};

TEST_F(DiskOutput, PlayedClipReachesTheOutputScaledByVolumes) {
  {
    // The inner block destroys the device before writtenSamples() opens its file.
    auto device = AudioDevice::open();
    ASSERT_FALSE(device->isSilent());
    EXPECT_EQ(device->driverName(), "disk");
    device->setMasterVolume(0.5f);
    device->playOneShot(constantClip(0.75f, 2400), 0.5f);
    EXPECT_EQ(device->activeVoiceCount(), 1);
    waitUntilSilent(*device);
    EXPECT_EQ(device->activeVoiceCount(), 0);
  }
  const std::vector<float> samples = writtenSamples();
  // 0.1875 is exact in binary, so counting by equality is reliable here.
  const auto played = std::count(samples.begin(), samples.end(), 0.1875f);
  EXPECT_EQ(played, 2400 * 2) << "every frame of the clip, on both channels, at 0.75 * 0.5 * 0.5";
  EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f && s != 0.1875f; }), 0);
}

TEST_F(DiskOutput, AudioSourcePlaysThroughTheInstalledDeviceWithItsOwnVolume) {
  Audio::install(AudioDevice::open());
  ASSERT_FALSE(Audio::device().isSilent());
  AudioSource source;
  source.setVolume(0.5f);
  source.playOneShot(constantClip(0.5f, 1200), 0.5f);
  source.playOneShot(constantClip(0.5f, 1200), 0.5f);  // overlaps the first
  AudioSource muted;
  muted.setMuted(true);
  muted.playOneShot(constantClip(0.5f, 1200));
  // The muted source adds no voice, which leaves the two from the first source.
  EXPECT_EQ(Audio::device().activeVoiceCount(), 2);
  waitUntilSilent(Audio::device());
  // Closes the installed device before the file is read; Audio::device() stays usable afterwards
  // and reports silent.
  Audio::shutdown();
  EXPECT_TRUE(Audio::device().isSilent());

  const std::vector<float> samples = writtenSamples();
  // The device may mix between the two calls, so the voices can be offset: where they overlap a sample is
  // 2 * 0.5 * 0.5 * 0.5, elsewhere one voice's 0.125. Both play in full either way.
  const auto single = std::count(samples.begin(), samples.end(), 0.125f);
  const auto both = std::count(samples.begin(), samples.end(), 0.25f);
  // An overlapping sample stands for two voices, so it counts twice. With an offset of 200 frames
  // there are 800 single and 2000 double samples: 800 + 2 * 2000 = 4800.
  EXPECT_EQ(single + 2 * both, 2 * 1200 * 2);
  EXPECT_EQ(
      std::count_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f && s != 0.125f && s != 0.25f; }), 0);
}

}  // namespace
}  // namespace engine
