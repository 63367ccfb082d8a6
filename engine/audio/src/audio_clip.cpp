/*
 * Builds clips around shared, constant sample storage, with a null pointer standing for the empty
 * clip, which the accessors report as zero frames or an empty span.
 */
#include "engine/audio/audio_clip.hpp"

#include "engine/audio/audio_format.hpp"

namespace engine {

AudioClip AudioClip::fromSamples(std::string name, std::vector<float> interleavedStereo) {
  AudioClip clip;
  clip.name_ = std::move(name);
  // Keeps whole frames only: 7 values become 6, or 3 frames, and a single value leaves an empty
  // clip.
  interleavedStereo.resize(interleavedStereo.size() - interleavedStereo.size() % audio_format::kChannels);
  if (!interleavedStereo.empty()) {
    clip.samples_ = std::make_shared<const std::vector<float>>(std::move(interleavedStereo));
  }
  return clip;
}

std::size_t AudioClip::frameCount() const { return samples_ ? samples_->size() / audio_format::kChannels : 0; }

float AudioClip::durationSeconds() const {
  return static_cast<float>(frameCount()) / static_cast<float>(audio_format::kSampleRate);
}

std::span<const float> AudioClip::samples() const {
  return samples_ ? std::span<const float>(*samples_) : std::span<const float>();
}

}  // namespace engine
