#pragma once
// Mixer: sums one-shot voices into an interleaved stereo float buffer, reading the clips' 16-bit samples. A plain class
// with no device and no locking: the audio device calls mix() from its callback under its lock, tests call it directly.
//
// Promises:
// - A fixed number of voices (32 by default). A new one-shot never cuts another short while a voice is free;
//   with every voice busy it takes over the oldest one (the one started first).
// - Output sample = clamp(master volume * sum over voices of (clip sample * voice volume), -1, 1), and silence
//   while muted. Muting keeps time running: voices go on advancing, so unmuting does not replay old sounds.
// - Volumes are clamped to 0..1. mix() neither allocates nor frees memory.
// - Beside the voices, one music track loops a clip until it is replaced or stopped. A change fades the old track
//   out and the new one in over kMusicFadeFrames, so switching tracks never clicks. The track is summed with the
//   voices, under the same master volume and mute.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

class Mixer {
 public:
  static constexpr int kDefaultVoiceCount = 32;
  static constexpr int kMusicFadeFrames = 24000;  // 0.5 s at 48 kHz

  // voiceCount >= 1.
  explicit Mixer(int voiceCount = kDefaultVoiceCount);

  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;

  // Starts `clip` from its beginning on a voice; an empty clip is ignored. `pitch` is the playback rate (2 is an
  // octave up and half as long), clamped to kMinPitch..kMaxPitch; at 1 the clip's samples are copied unchanged.
  void playOneShot(const AudioClip& clip, float volume = 1.0f, float pitch = 1.0f);
  // Stops every one-shot voice (the music track plays on).
  void stopAll();

  // Loops `clip` as the music track at `volume`, fading out the track that played before. Playing the clip that is
  // already the track only changes its volume; an empty clip stops the music (fading out).
  void playMusic(const AudioClip& clip, float volume = 1.0f);
  void stopMusic() { playMusic(AudioClip(), 0.0f); }
  // True while a track loops (a stopped track may still be fading out).
  bool musicPlaying() const { return music_[0].samples != nullptr; }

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
    std::shared_ptr<const ClipSamples> samples;
    std::size_t position = 0;  // in frames (pitch 1)
    double cursor = 0.0;       // in frames, between two frames when the pitch is not 1
    float volume = 0.0f;
    float pitch = 1.0f;
    std::uint64_t startOrder = 0;
    bool active = false;
  };

  struct MusicTrack {
    std::shared_ptr<const ClipSamples> samples;
    std::size_t position = 0;  // in frames
    float volume = 0.0f;
    int fade =
        0;  // 0..kMusicFadeFrames: up one a frame in slot 0, down one in slot 1; the gain is fade / kMusicFadeFrames
  };

  static void mixResampled(Voice& voice, float* out, std::size_t frameCount);

  std::vector<Voice> voices_;
  // Slot 0 is the current track, slot 1 the one fading out.
  MusicTrack music_[2];
  std::uint64_t nextStartOrder_ = 1;
  float masterVolume_ = 1.0f;
  bool muted_ = false;
};

}  // namespace engine
