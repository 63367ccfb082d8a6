/*
 * Applies the source's own mute and volume, then hands the one-shot to the shared device; volume
 * 0.5 with scale 0.5 plays at 0.25.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio.hpp"

namespace engine {

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale, float pitch) const {
  if (muted_) return;
  Audio::device().playOneShot(clip, volume_ * std::clamp(volumeScale, 0.0f, 1.0f), pitch);
}

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace engine
