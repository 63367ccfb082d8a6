/*
 * Renders short sounds from tables of tones. synthesizedClip() looks up a recipe by name and
 * synthesize() sizes one mono buffer for all its tones; addTone() then adds each tone into it,
 * shaped by envelope(), and the sum becomes a 16-bit clip. Nothing is cached, so each call renders
 * again. A new name has to go into recipe(), kNames and the error text, which are separate lists.
 */
#include "engine/audio/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/audio_format.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {

constexpr auto kRate = static_cast<float>(audio_format::kSampleRate);

// xorshift32: tiny and the same everywhere, which is all the noise needs.
struct NoiseSource {
  // Must not be zero: shifts and xors of zero stay zero, and the noise would be a constant -1.
  std::uint32_t state = 0x9E3779B9u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 maps the 32-bit state to 0..2, then to -1..1.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

float envelope(const ToneDefinition& tone, float t) {
  const float attack = std::max(tone.attackSeconds, 0.0f);
  // With no attack this is never true for t >= 0, so there is no division by zero.
  if (t < attack) return t / attack;
  const float rest = tone.durationSeconds - attack;
  // The attack fills the whole tone, leaving no fall to compute and nothing to divide by.
  if (rest <= 0.0f) return 1.0f;
  const float fall = std::clamp(1.0f - (t - attack) / rest, 0.0f, 1.0f);
  // For a 0.1 s tone with attack 0.005 and power 2, t = 0.0525 is halfway down the fall: 0.5
  // squared gives 0.25. Power 0 holds full level.
  return std::pow(fall, std::max(tone.decayPower, 0.0f));
}

void addTone(std::vector<float>& mono, const ToneDefinition& tone) {
  if (tone.durationSeconds <= 0.0f) return;
  const auto first = static_cast<std::size_t>(std::lround(std::max(tone.startSeconds, 0.0f) * kRate));
  const auto count = static_cast<std::size_t>(std::lround(tone.durationSeconds * kRate));
  // A floor of 1 Hz keeps the ratio f1 / f0 positive and finite for the power below.
  const float f0 = std::max(tone.startFrequency, 1.0f);
  const float f1 = std::max(tone.endFrequency, 1.0f);
  // Each tone starts its own generator from the same seed, so its noise does not depend on the
  // tones before it.
  NoiseSource noise;
  float held = noise.next();
  double phase = 0.0;  // in cycles; double keeps long glides in tune
  // Start and length are rounded separately and can together pass the rounded buffer size by a
  // sample, hence the second check.
  for (std::size_t i = 0; i < count && first + i < mono.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Equal times give equal ratios: from 400 to 4000 Hz the midpoint is about 1265 Hz, not 2200.
    const float frequency = f0 * std::pow(f1 / f0, t / tone.durationSeconds);
    const double previous = phase;
    // Summing the steps keeps the wave continuous while the frequency changes; frequency times t
    // would give the wrong pitch during a glide.
    phase += frequency / kRate;
    float wave = 0.0f;
    switch (tone.waveform) {
      case Waveform::Sine: wave = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase)); break;
      case Waveform::Square: wave = std::fmod(phase, 1.0) < 0.5 ? 1.0f : -1.0f; break;
      case Waveform::Noise:
        // A new value is drawn when the phase passes a whole cycle: at 1500 Hz it grows by 1/32 a
        // sample, so each value lasts 32 samples.
        if (std::floor(phase) != std::floor(previous)) held = noise.next();
        wave = held;
        break;
    }
    mono[first + i] += wave * envelope(tone, t) * std::clamp(tone.volume, 0.0f, 1.0f);
  }
}

constexpr std::array<std::string_view, 7> kNames{"click", "pop", "coin", "splash", "win", "lose", "whoosh"};

// Fields left out take the ToneDefinition defaults, so a tone without a waveform is a sine. An
// unknown name gives an empty list, which synthesizedClip() treats as the error.
std::vector<ToneDefinition> recipe(std::string_view name) {
  using W = Waveform;
  if (name == "click") {
    return {{.waveform = W::Square,
             .durationSeconds = 0.015f,
             .startFrequency = 1800,
             .endFrequency = 1400,
             .attackSeconds = 0.001f,
             .volume = 0.3f}};
  }
  if (name == "pop") {
    return {{.durationSeconds = 0.09f,
             .startFrequency = 620,
             .endFrequency = 180,
             .attackSeconds = 0.002f,
             .volume = 0.6f}};
  }
  if (name == "coin") {
    // The second note starts at 0.07 s, just as the first ends, for 0.35 s in all. The low decay
    // power keeps the first note loud almost to its end.
    return {{.waveform = W::Square,
             .durationSeconds = 0.07f,
             .startFrequency = 988,
             .endFrequency = 988,
             .decayPower = 0.3f,
             .volume = 0.25f},
            {.waveform = W::Square,
             .startSeconds = 0.07f,
             .durationSeconds = 0.28f,
             .startFrequency = 1319,
             .endFrequency = 1319,
             .decayPower = 1.5f,
             .volume = 0.25f}};
  }
  if (name == "splash") {
    // Noise and a falling sine start together; the sine is over at 0.16 s while the noise runs on
    // to 0.4 s.
    return {{.waveform = W::Noise,
             .durationSeconds = 0.4f,
             .startFrequency = 9000,
             .endFrequency = 1500,
             .attackSeconds = 0.004f,
             .decayPower = 2.5f,
             .volume = 0.45f},
            {.durationSeconds = 0.16f, .startFrequency = 220, .endFrequency = 70, .volume = 0.35f}};
  }
  if (name == "win") {
    std::vector<ToneDefinition> notes;
    notes.reserve(4);
    const float pitches[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
      // Notes start every 0.11 s but last 0.14 s, so neighbours overlap by 0.03 s. The last runs
      // from 0.33 to 0.78 s.
      notes.push_back({.startSeconds = 0.11f * static_cast<float>(i),
                       .durationSeconds = i == 3 ? 0.45f : 0.14f,
                       .startFrequency = pitches[i],
                       .endFrequency = pitches[i],
                       .decayPower = 1.2f,
                       .volume = 0.4f});
    }
    return notes;
  }
  if (name == "lose") {
    std::vector<ToneDefinition> notes;
    notes.reserve(3);
    const float pitches[][2] = {{392.0f, 370.0f}, {329.6f, 311.1f}, {261.6f, 185.0f}};
    for (int i = 0; i < 3; ++i) {
      // Spacing equals length here, so the notes follow without overlap, each gliding down; the
      // last ends at 0.99 s.
      notes.push_back({.waveform = W::Square,
                       .startSeconds = 0.22f * static_cast<float>(i),
                       .durationSeconds = i == 2 ? 0.55f : 0.22f,
                       .startFrequency = pitches[i][0],
                       .endFrequency = pitches[i][1],
                       .attackSeconds = 0.01f,
                       .decayPower = 0.8f,
                       .volume = 0.2f});
    }
    return notes;
  }
  if (name == "whoosh") {
    // The long attack makes it swell for 0.18 s while the noise brightens, from 120 samples per
    // value towards 12.
    return {{.waveform = W::Noise,
             .durationSeconds = 0.45f,
             .startFrequency = 400,
             .endFrequency = 4000,
             .attackSeconds = 0.18f,
             .decayPower = 1.0f,
             .volume = 0.35f}};
  }
  return {};
}

}  // namespace

AudioClip synthesize(std::string name, std::span<const ToneDefinition> tones) {
  float length = 0.0f;
  for (const ToneDefinition& tone : tones) {
    // Negative times count as zero, as in addTone(). With no tones the length is 0 and the clip
    // comes out empty.
    length = std::max(length, std::max(tone.startSeconds, 0.0f) + std::max(tone.durationSeconds, 0.0f));
  }
  std::vector<float> mono(static_cast<std::size_t>(std::lround(length * kRate)), 0.0f);
  for (const ToneDefinition& tone : tones) addTone(mono, tone);
  return AudioClip::fromSamples(std::move(name), mono, 1);  // clamped to -1..1 on the way to 16 bits
}

AudioClip synthesizedClip(std::string_view name) {
  const std::vector<ToneDefinition> tones = recipe(name);
  if (tones.empty()) {
    log::error("audio: no synthesised clip named \"" + std::string(name) +
               "\" (known: click, pop, coin, splash, win, lose, whoosh)");
    return {};
  }
  return synthesize(std::string(name), tones);
}

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const std::string_view> synthesizedClipNames() { return kNames; }

}  // namespace engine
