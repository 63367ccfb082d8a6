// SoundManager, HapticManager and the TogVib toggle: the two stored switches, real sound output and the haptics
// service's recording backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/data/content.hpp"
#include "engine/haptics/haptics.hpp"
#include "engine/haptics/recording_haptics.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/core/HapticManager.hpp"
#include "game/core/SoundManager.hpp"
#include "game/core/TogVib.hpp"
#include "spine_fixture.hpp"

namespace {

using engine::Preferences;

// Sets environment variables for one test and puts the previous values back.
class ScopedEnvironment {
 public:
  // An empty optional removes the variable. The previous value is copied into a string before the
  // change, because the pointer from getenv may become invalid once the environment is modified.
  // Returning the object allows calls to be chained.
  ScopedEnvironment& set(const char* name, const std::optional<std::string>& value) {
    const char* previous = std::getenv(name);
    saved_.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
    apply(name, value);
    return *this;
  }
  ~ScopedEnvironment() {
    // Undone newest first, so a name set twice ends at its first value. If it went from a to b to
    // c, the saved values are a and b, and restoring b and then a leaves a.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first.c_str(), it->second);
  }

 private:
  // A variable that did not exist is removed again rather than set to an empty string, since a
  // program can tell the two apart.
  static void apply(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A content folder of its own with audio/tone.wav: 4800 frames of mono 16-bit at 48 kHz, every sample 0.5.
class ContentWithTone {
 public:
  ContentWithTone() {
    std::random_device device;
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() / ("tendrils-sound-" + std::to_string(device()));
    std::filesystem::create_directories(root_ / "audio");
    // 16384 out of 32768 is exactly 0.5. Powers of two stay exact in floating point, so the mixed
    // samples can later be compared with plain equality.
    writeConstantWav(root_ / "audio" / "tone.wav", 16384, kToneFrames);
    previous_ = engine::contentDirectory();
    engine::setContentDirectory(root_);
  }
  // The content directory is put back before the folder it points to is removed. The error code
  // overload reports a failed removal without throwing, which matters inside a destructor.
  ~ContentWithTone() {
    engine::setContentDirectory(previous_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would remove the same folder and restore the directory a second time.
  ContentWithTone(const ContentWithTone&) = delete;
  ContentWithTone& operator=(const ContentWithTone&) = delete;

  // At 48 kHz this is 0.1 s of sound, short enough to wait for in a test.
  static constexpr int kToneFrames = 4800;
  const std::filesystem::path& root() const { return root_; }

 private:
  // Writes a 44-byte header and then the samples. Integers go out in the byte order of the host,
  // so the file is valid only on a little-endian machine, as RIFF requires.
  static void writeConstantWav(const std::filesystem::path& path, std::int16_t value, int frames) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header. What remains is 4 bytes for WAVE, 24
    // for the format chunk and 8 for the data chunk header, 36 in all. With 4800 frames of 2 bytes
    // the field holds 36 + 9600 = 9636.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(48000);
    // Bytes per second: 48000 frames of one 2-byte sample.
    u32(48000 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int i = 0; i < frames; ++i) out.write(reinterpret_cast<const char*>(&value), 2);
  }

  std::filesystem::path root_;
  std::filesystem::path previous_;
};

// SDL's disk driver is a real output that writes what a sound card would receive to a file.
class Sound : public spinetest::SpineTest {
 protected:
  // The variables must be set before the device is opened, because the driver and its output file
  // are chosen at that point. TENDRILS_AUDIO is removed so that a value from the calling shell has
  // no influence.
  Sound() {
    environment_.set("TENDRILS_AUDIO", std::nullopt)
        .set("SDL_AUDIODRIVER", "disk")
        .set("SDL_DISKAUDIOFILE", (content_.root() / "out.f32").string());
    engine::Audio::install(engine::AudioDevice::open());
  }
  // Runs before the members are destroyed, so the device lets go of its output file while the
  // folder still exists.
  ~Sound() override { engine::Audio::shutdown(); }

  // Provides one effect backed by the tone file and one by a named clip, both at volume 0.5. The
  // other ids get no entry here, which the test for missing entries relies on.
  SoundManager& spawn() {
    SoundManager& sound = world.createObject("Sound").addComponent<SoundManager>();
    sound.soundEffects()[eSounds::Money] = SoundData{SoundClip::fromSource("audio/tone.wav"), 0.5f};
    sound.soundEffects()[eSounds::WinSound] = SoundData{SoundClip::fromSource("win"), 0.5f};
    return sound;
  }

  // Stops the device (its last mix is written) and returns every sample the output received.
  std::vector<float> closeAndReadOutput() {
    // Waiting for the voices to finish gets the clips written in full. The deadline turns a voice
    // that never ends into a failed check instead of a hanging test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::Audio::device().activeVoiceCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    engine::Audio::shutdown();
    std::ifstream in(content_.root() / "out.f32", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The output is read as raw 32-bit floats without a header. The division drops an incomplete
    // last sample, and copying the bytes avoids reading floats through a char pointer.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }

  // Declared before the environment, so it is built first and its path can be used in the
  // constructor body. It is also destroyed last, after the variables are restored.
  ContentWithTone content_;
  ScopedEnvironment environment_;
};

TEST_F(Sound, AnEffectPlaysOnlyWhileTheStoredSwitchReadsOn) {
  ASSERT_FALSE(engine::Audio::device().isSilent()) << "the disk output is a real device";
  SoundManager& sound = spawn();
  struct Case {
    std::optional<int> stored;
    int voices;
  };
  // A missing key counts as on, but a stored 2 counts as off: the switch is compared with one, not
  // tested for being nonzero.
  const Case cases[] = {{std::nullopt, 1}, {1, 1}, {0, 0}, {2, 0}};
  for (const Case& c : cases) {
    // Voices from the previous case could still be playing and would be counted in this one.
    engine::Audio::device().stopAll();
    Preferences::deleteAll();
    if (c.stored) Preferences::setInt("_SoundOn", *c.stored);
    sound.PlaySoundFX(eSounds::WinSound);
    const std::string label = c.stored ? "stored " + std::to_string(*c.stored) : "nothing stored";
    EXPECT_EQ(engine::Audio::device().activeVoiceCount(), c.voices) << label;
    EXPECT_EQ(Preferences::hasKey("_SoundOn"), c.stored.has_value()) << label << ": playing writes nothing";
  }
}

TEST_F(Sound, AnIdWithoutAnEntryPlaysNothingAndReportsNothing) {
  SoundManager& sound = spawn();
  logs.clear();
  sound.PlaySoundFX(eSounds::LeftStep);
  // A value that the map has no entry for, reached by a cast. The lookup must cope with it just as
  // with the named id above.
  sound.PlaySoundFX(static_cast<eSounds>(42));
  EXPECT_EQ(engine::Audio::device().activeVoiceCount(), 0);
  EXPECT_EQ(logs.countAt(engine::log::Level::Warning) + logs.countAt(engine::log::Level::Error), 0);
}

TEST_F(Sound, AWavEffectReachesTheOutputAtItsVolumeTimesTheSourcesAndOverlapsItself) {
  SoundManager& sound = spawn();
  sound.MusicSource.setVolume(0.5f);
  sound.PlaySoundFX(eSounds::Money);
  sound.PlaySoundFX(eSounds::Money);  // a one-shot never cuts the one still playing
  EXPECT_EQ(engine::Audio::device().activeVoiceCount(), 2);
  const std::vector<float> samples = closeAndReadOutput();

  // 0.5 in the file x 0.5 for the entry x 0.5 for the source; where the two voices overlap, twice that. The device
  // may mix between the two calls, so the overlap can be partial, but both play in full.
  const auto single = std::count(samples.begin(), samples.end(), 0.125f);
  const auto both = std::count(samples.begin(), samples.end(), 0.25f);
  // Each voice gives 4800 frames on two channels, so two voices give 19200 samples. A sample of
  // 0.25 holds both voices and counts twice: full overlap gives 0 + 2 * 9600, no overlap 19200 +
  // 0, and a partial one the same sum.
  EXPECT_EQ(single + 2 * both, 2 * 2 * ContentWithTone::kToneFrames);
  // Zeros are the silence around the clips. Another value would mean a wrong volume, or samples
  // altered on the way to the output.
  EXPECT_EQ(
      std::count_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f && s != 0.125f && s != 0.25f; }), 0);
}

TEST_F(Sound, ClipsAreResolvedByNameWhenMadeAndAMissingOneIsReportedThenSilent) {
  EXPECT_FALSE(SoundClip::fromSource("coin").empty());
  // The same function accepts both a named clip and a file path. For the file, the frame count
  // proves that its content was really loaded.
  EXPECT_EQ(SoundClip::fromSource("audio/tone.wav").clip().frameCount(),
            static_cast<std::size_t>(ContentWithTone::kToneFrames));
  logs.clear();
  EXPECT_TRUE(SoundClip::fromSource("").empty());
  EXPECT_TRUE(logs.messages().empty()) << "no clip is not an error";

  const SoundClip missing = SoundClip::fromSource("audio/none.wav");
  const SoundClip unknown = SoundClip::fromSource("trumpet");
  EXPECT_TRUE(missing.empty());
  EXPECT_TRUE(unknown.empty());
  EXPECT_EQ(unknown.source(), "trumpet") << "the authored text is kept for writing the scene back";
  EXPECT_TRUE(logs.contains("none.wav"));
  EXPECT_TRUE(logs.contains("trumpet"));

  SoundManager& sound = world.createObject("Sound").addComponent<SoundManager>();
  // Here the id does have an entry, but its clip is empty, which is a different path from an id
  // without an entry.
  sound.soundEffects()[eSounds::Shoot] = SoundData{missing, 1.0f};
  logs.clear();
  sound.PlaySoundFX(eSounds::Shoot);
  EXPECT_EQ(engine::Audio::device().activeVoiceCount(), 0);
  EXPECT_EQ(logs.countAt(engine::log::Level::Error), 0) << "reported once, when the scene was read, not at every play";
}

class Haptic : public spinetest::SpineTest {
 protected:
  Haptic() {
    auto backend = std::make_unique<engine::RecordingHapticsBackend>();
    // The raw pointer has to be taken before the move, which hands ownership to the haptics
    // service and leaves the local pointer empty.
    recorder = backend.get();
    engine::Haptics::install(std::move(backend));
  }
  ~Haptic() override { engine::Haptics::install(nullptr); }

  // Not owned here. It may be used only until the destructor installs a null backend in place of
  // the recorder.
  engine::RecordingHapticsBackend* recorder = nullptr;
};

TEST_F(Haptic, EachTypePlaysItsPatternWhileHapticsAreOn) {
  const std::pair<HapticTypes, engine::HapticPattern> table[] = {
      {HapticTypes::Selection, engine::HapticPattern::Selection},
      {HapticTypes::Success, engine::HapticPattern::Success},
      {HapticTypes::Warning, engine::HapticPattern::Warning},
      {HapticTypes::Failure, engine::HapticPattern::Failure},
      {HapticTypes::LightImpact, engine::HapticPattern::LightImpact},
      {HapticTypes::MediumImpact, engine::HapticPattern::MediumImpact},
      {HapticTypes::HeavyImpact, engine::HapticPattern::HeavyImpact},
  };
  for (const auto& [type, pattern] : table) {
    // Emptied for each type, so a size of one and the front element refer to this call alone.
    recorder->clear();
    HapticManager::Haptic(type);
    ASSERT_EQ(recorder->played().size(), 1u) << static_cast<int>(type);
    EXPECT_EQ(recorder->played().front(), pattern) << static_cast<int>(type);
  }
  recorder->clear();
  // One past the last type and one before the first, to cover both ends of the range.
  HapticManager::Haptic(static_cast<HapticTypes>(7));
  HapticManager::Haptic(static_cast<HapticTypes>(-1));
  EXPECT_TRUE(recorder->played().empty()) << "values outside the seven types do nothing";
  EXPECT_FALSE(Preferences::hasKey("_HapticsOn")) << "absent reads as on and stays absent";
}

TEST_F(Haptic, NothingIsPlayedWhileTheStoredSwitchReadsOff) {
  // As with the sound switch, 2 reads as off. The record is not cleared between the passes because
  // it must stay empty throughout.
  for (int stored : {0, 2}) {
    Preferences::setInt("_HapticsOn", stored);
    HapticManager::Haptic(HapticTypes::HeavyImpact);
    EXPECT_TRUE(recorder->played().empty()) << "stored " << stored;
  }
}

class VibrationToggle : public Haptic {
 protected:
  // Built inactive so that the widgets are in place before the toggle's activation hooks use them.
  // The test with the broken toggle covers what happens without them.
  TogVib& spawnToggle() {
    auto& object = inactiveObject("Vibration");
    image = &object.addComponent<engine::ui::Image>();
    button = &object.addComponent<engine::ui::Button>();
    TogVib& toggle = object.addComponent<TogVib>();
    toggle.setWidgets(image, button, engine::ui::Sprite{"ui/vibration_on"}, engine::ui::Sprite{"ui/vibration_off"});
    object.setActive(true);
    return toggle;
  }
  const std::string& shownSprite() const { return image->sprite().texture; }

  // Null until spawnToggle() has run, so the sprite and the button may be used only after it. The
  // world owns both widgets.
  engine::ui::Image* image = nullptr;
  engine::ui::Button* button = nullptr;
};

TEST_F(VibrationToggle, OnAFreshInstallationItShowsOnAndWritesNothing) {
  spawnToggle();
  EXPECT_EQ(shownSprite(), "ui/vibration_on");
  EXPECT_FALSE(Preferences::hasKey("_HapticsOn"));
}

TEST_F(VibrationToggle, PressingFlipsTheStoredSettingTheSpriteAndWhetherPatternsPlay) {
  Preferences::setInt("_HapticsOn", 0);
  spawnToggle();
  EXPECT_EQ(shownSprite(), "ui/vibration_off");
  HapticManager::Haptic(HapticTypes::Success);
  EXPECT_TRUE(recorder->played().empty());

  button->press();
  // The fallback of -1 is neither setting, so a key that was never written cannot pass for a
  // stored value.
  EXPECT_EQ(Preferences::getInt("_HapticsOn", -1), 1);
  EXPECT_EQ(shownSprite(), "ui/vibration_on");
  HapticManager::Haptic(HapticTypes::Success);
  EXPECT_EQ(recorder->played(), std::vector<engine::HapticPattern>{engine::HapticPattern::Success});

  button->press();
  EXPECT_EQ(Preferences::getInt("_HapticsOn", -1), 0);
  EXPECT_EQ(shownSprite(), "ui/vibration_off");
}

TEST_F(VibrationToggle, DisablingRemovesEveryRunTimeListenerAndEnablingListensOnceAgain) {
  TogVib& toggle = spawnToggle();
  int otherClicks = 0;
  // Registered under the test as owner, apart from the toggle's own listener, which makes two.
  button->onClick().addListener(this, [&otherClicks] { ++otherClicks; });
  EXPECT_EQ(button->onClick().listenerCount(), 2u);

  toggle.setEnabled(false);
  // Disabling clears the whole list and not just the toggle's own entry, so the press below
  // reaches nobody and the setting stays unwritten.
  EXPECT_EQ(button->onClick().listenerCount(), 0u) << "its own listener and the other one";
  button->press();
  EXPECT_EQ(otherClicks, 0);
  EXPECT_FALSE(Preferences::hasKey("_HapticsOn"));

  toggle.setEnabled(true);
  EXPECT_EQ(button->onClick().listenerCount(), 1u);
  // The key is absent and reads as on, so a single flip stores 0. A listener added twice would
  // flip back and store 1.
  button->press();
  EXPECT_EQ(Preferences::getInt("_HapticsOn", -1), 0) << "one listener: one flip, not two";
}

TEST_F(VibrationToggle, UnsetWidgetsAreReportedOnceAndTheSettingStillFlips) {
  auto& object = inactiveObject("Broken");
  TogVib& toggle = object.addComponent<TogVib>();
  object.setActive(true);
  EXPECT_EQ(logs.countContaining("TogVib on 'Broken'"), 1);
  // Called directly because there is no button to press. The absent setting reads as on, so this
  // one flip stores 0.
  toggle.OnButtonPress();
  // Going through disable and enable again must not repeat the report.
  toggle.setEnabled(false);
  toggle.setEnabled(true);
  EXPECT_EQ(logs.countContaining("TogVib on 'Broken'"), 1);
  EXPECT_EQ(Preferences::getInt("_HapticsOn", -1), 0);
}

}  // namespace
