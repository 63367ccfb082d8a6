// The variation of the repeated sounds: how far pitch and volume stray, which sounds keep their authored form, the
// climb of a run of kills, and that none of it draws from the shared generator of the game's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/math/random.hpp"
#include "game/core/FeedbackCues.hpp"
#include "game/core/SoundManager.hpp"
#include "game/core/SoundVariation.hpp"
#include "spine_fixture.hpp"

namespace {

float semitonesOf(float pitch) { return 12.0f * std::log2(pitch); }
float decibelsOf(float volume) { return 20.0f * std::log10(volume); }

TEST(SoundVariationDraws, RepeatedSoundsSpreadWithinTheirLimitsAndOneOffCuesPlayAsAuthored) {
  SoundVariation::Reset();
  struct Case {
    eSounds sound;
    bool varies;
  };
  const Case cases[] = {{eSounds::Squelch, true},   {eSounds::Money, true},         {eSounds::BossHit, true},
                        {eSounds::ButtonTap, true}, {eSounds::CountdownTick, true}, {eSounds::Strike, true},
                        {eSounds::TimeUp, false},   {eSounds::WinSound, false},     {eSounds::LoseSound, false},
                        {eSounds::BossFall, false}, {eSounds::Purchase, false}};
  for (const Case& c : cases) {
    float lowPitch = 99.0f, highPitch = -99.0f, lowVolume = 99.0f, highVolume = -99.0f;
    for (int i = 0; i < 400; ++i) {
      const SoundVariation::Shift shift = SoundVariation::Next(c.sound);
      lowPitch = std::min(lowPitch, semitonesOf(shift.pitch));
      highPitch = std::max(highPitch, semitonesOf(shift.pitch));
      lowVolume = std::min(lowVolume, decibelsOf(shift.volume));
      highVolume = std::max(highVolume, decibelsOf(shift.volume));
    }
    const int id = static_cast<int>(c.sound);
    if (c.varies) {
      EXPECT_GE(lowPitch, -SoundVariation::kPitchSemitones - 1e-3f) << id;
      EXPECT_LE(highPitch, SoundVariation::kPitchSemitones + 1e-3f) << id;
      EXPECT_GT(highPitch - lowPitch, 2.0f) << id << ": the spread is heard, not a rounding error";
      EXPECT_GE(lowVolume, -SoundVariation::kVolumeDecibels - 1e-3f) << id;
      EXPECT_LE(highVolume, SoundVariation::kVolumeDecibels + 1e-3f) << id;
      EXPECT_GT(highVolume - lowVolume, 2.5f) << id;
    } else {
      EXPECT_FLOAT_EQ(lowPitch, 0.0f) << id;
      EXPECT_FLOAT_EQ(highPitch, 0.0f) << id;
      EXPECT_FLOAT_EQ(lowVolume, 0.0f) << id;
      EXPECT_FLOAT_EQ(highVolume, 0.0f) << id;
    }
  }
}

TEST(SoundVariationDraws, KillsInQuickSuccessionClimbAndAPauseStartsTheRunAgain) {
  SoundVariation::Reset();
  struct Kill {
    double at;
    int semitones;
  };
  const Kill kills[] = {{10.0, 0}, {10.3, 1}, {10.9, 2}, {11.5, 3},
                        {11.6, 4}, {11.7, 5}, {11.8, 6}, {11.9, 6},  // the climb stops at its top
                        {13.0, 0},                                   // a pause of more than the gap
                        {13.5, 1}};
  for (const Kill& k : kills) EXPECT_EQ(SoundVariation::KillCombo(k.at), k.semitones) << "kill at " << k.at;
}

// Played through the sound manager to an offline device: a one-second tone comes out longer or shorter by its
// pitch, play after play, while the shared generator stays exactly where it was.
class VariedPlay : public spinetest::SpineTest {
 protected:
  VariedPlay() { engine::Audio::install(engine::AudioDevice::offline()); }
  ~VariedPlay() override { engine::Audio::shutdown(); }

  static constexpr int kBlock = 8;
  // Frames until the voice ends, to a block.
  static int heardFrames() {
    std::vector<float> block(2 * kBlock);
    int frames = 0;
    while (engine::Audio::device().activeVoiceCount() > 0 && frames < 480000) {
      engine::Audio::device().renderOffline(block.data(), kBlock);
      frames += kBlock;
    }
    return frames;
  }
};

TEST_F(VariedPlay, EachPlayOfARepeatedSoundLastsAsLongAsItsPitchAndTheRulesGeneratorIsUntouched) {
  SoundManager& sound = world.createObject("Sound").addComponent<SoundManager>();
  const SoundData splash{SoundClip::fromSource("splash"), 0.5f};
  sound.soundEffects()[eSounds::Squelch] = splash;
  sound.soundEffects()[eSounds::WinSound] = splash;
  const auto frames = static_cast<float>(sound.soundEffects()[eSounds::Squelch].AudioClip.clip().frameCount());
  ASSERT_GT(frames, 2000.0f);
  const float step = std::exp2(SoundVariation::kPitchSemitones / 12.0f);
  engine::random::seed(7);
  engine::Xorshift128 untouched = engine::random::shared();

  std::vector<int> lengths;
  for (int i = 0; i < 12; ++i) {
    FeedbackCues::PlaySound(eSounds::Squelch);
    lengths.push_back(heardFrames());
  }
  const auto [shortest, longest] = std::minmax_element(lengths.begin(), lengths.end());
  EXPECT_GE(static_cast<float>(*shortest), frames / step - kBlock);
  EXPECT_LE(static_cast<float>(*longest), frames * step + kBlock);
  EXPECT_GT(static_cast<float>(*longest - *shortest), frames * 0.05f) << "the plays differ in pitch";

  FeedbackCues::PlaySound(eSounds::WinSound);
  EXPECT_NEAR(static_cast<float>(heardFrames()), frames, kBlock) << "a one-off cue plays at its own pitch";
  EXPECT_EQ(engine::random::shared().next(), untouched.next()) << "the game's generator drew nothing";
}

}  // namespace
