#pragma once
// AudioSource: what a game object holds to make sound. It has its own volume and mute and plays through
// the installed audio device (see Audio), so many sources share the device's voices and master volume.
//
// playOneShot() starts a fire-and-forget voice: one-shots from the same source overlap and mix, a new one
// never cuts an older one short (beyond the device's voice count the oldest voice in the device is taken over).
// Muting a source affects only one-shots started afterwards.
#include "engine/audio/audio_clip.hpp"

namespace engine {

class AudioSource {
 public:
  // `volumeScale` 0..1 multiplies the source's volume; `pitch` is the playback rate (see Mixer::playOneShot).
  void playOneShot(const AudioClip& clip, float volumeScale = 1.0f, float pitch = 1.0f) const;

  void setVolume(float volume);  // clamped to 0..1
  float volume() const { return volume_; }
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

 private:
  float volume_ = 1.0f;
  bool muted_ = false;
};

}  // namespace engine
