#pragma once
// Mixer: sums one-shot voices into an interleaved stereo float buffer. A plain class with no device and no
// locking: the audio device calls mix() from its callback under its lock, tests call it directly.
//
// Promises:
// - A fixed number of voices (32 by default). A new one-shot never cuts another short while a voice is free;
//   with every voice busy it takes over the oldest one (the one started first).
// - Output sample = clamp(master volume * sum over voices of (clip sample * voice volume), -1, 1), and silence
//   while muted. Muting keeps time running: voices go on advancing, so unmuting does not replay old sounds.
// - Volumes are clamped to 0..1. mix() neither allocates nor frees memory.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

class Mixer {
 public:
  static constexpr int kDefaultVoiceCount = 32;

  // voiceCount >= 1.
  explicit Mixer(int voiceCount = kDefaultVoiceCount);

  // Starts `clip` from its beginning on a voice; an empty clip is ignored.
  void playOneShot(const AudioClip& clip, float volume = 1.0f);
  void stopAll();

  // Overwrites `frameCount` frames of interleaved stereo at `out` with the mix and advances every voice.
  void mix(float* out, int frameCount);

  void setMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

  int voiceCount() const { return static_cast<int>(voices_.size()); }
  // Voices still playing.
  int activeVoiceCount() const;

 private:
  struct Voice {
    // Kept after the voice finishes so the memory is released by the next playOneShot on this thread,
    // never inside mix() on the audio thread.
    std::shared_ptr<const std::vector<float>> samples;
    std::size_t position = 0;  // in samples, not frames
    float volume = 0.0f;
    std::uint64_t startOrder = 0;
    bool active = false;
  };

  std::vector<Voice> voices_;
  std::uint64_t nextStartOrder_ = 1;
  float masterVolume_ = 1.0f;
  bool muted_ = false;
};

}  // namespace engine
