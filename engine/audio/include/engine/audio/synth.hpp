#pragma once
// Synthesised clips: short tones and noise bursts with an envelope, so the game has sounds without any
// asset files. Output is deterministic (the noise uses a fixed seed): the same definition gives the same
// samples on every run and machine.
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace engine {

enum class Waveform {
  Sine,
  Square,
  // White noise held for 1/frequency seconds per value: a low frequency sounds dull, a high one hisses.
  Noise,
};

// One tone within a clip. Times in seconds, frequencies in Hz.
struct ToneDefinition {
  Waveform waveform = Waveform::Sine;
  float startSeconds = 0.0f;  // offset of this tone within the clip
  float durationSeconds = 0.1f;
  // The pitch glides exponentially from the start to the end frequency over the tone.
  float startFrequency = 440.0f;
  float endFrequency = 440.0f;
  // Envelope: a linear rise over attackSeconds, then a fall to silence at the end of the tone shaped as
  // (1 - t)^decayPower (1 is linear, larger falls faster at first).
  float attackSeconds = 0.005f;
  float decayPower = 2.0f;
  float volume = 0.5f;  // peak amplitude, 0..1
};

// Mixes the tones into one clip as long as the last tone's end; the sum is clamped to -1..1.
AudioClip synthesize(std::string name, std::span<const ToneDefinition> tones);

// The game's built-in clips: "click", "pop", "coin", "splash", "win", "lose", "whoosh".
// An unknown name logs an error and returns an empty clip.
AudioClip synthesizedClip(std::string_view name);
std::span<const std::string_view> synthesizedClipNames();

}  // namespace engine
