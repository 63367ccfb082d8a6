/*
 * Turns float samples into 16-bit ones, once, when a clip is built, and reads them back as counts,
 * a span or stereo floats. The samples sit in one shared block that may be absent: unusable input
 * leaves a clip with a name but no block, and the accessors then give zero frames or an empty
 * result.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_format.hpp"

namespace engine {

std::int16_t AudioClip::toPcm(float v) {
  // clamp would let NaN through, and converting NaN to an integer is undefined.
  if (std::isnan(v)) return 0;
  const float scaled = std::nearbyint(std::clamp(v, -1.0f, 1.0f) * 32768.0f);
  // 1.0 scales to 32768, one more than 16 bits hold, so it becomes 32767; -1.0 reaches -32768
  // exactly.
  return static_cast<std::int16_t>(std::min(scaled, 32767.0f));
}

AudioClip AudioClip::fromSamples(std::string name, const std::vector<float>& interleaved, int channels) {
  AudioClip clip;
  clip.name_ = std::move(name);
  if (channels != 1 && channels != 2) return clip;
  // Drops an incomplete last frame: five stereo samples are stored as four.
  const std::size_t count = interleaved.size() - interleaved.size() % static_cast<std::size_t>(channels);
  if (count == 0) return clip;
  auto samples = std::make_shared<ClipSamples>();
  samples->channels = channels;
  samples->pcm.resize(count);
  std::transform(interleaved.begin(), interleaved.begin() + static_cast<std::ptrdiff_t>(count), samples->pcm.begin(),
                 &AudioClip::toPcm);
  clip.samples_ = std::move(samples);
  return clip;
}

std::size_t AudioClip::frameCount() const {
  return samples_ ? samples_->pcm.size() / static_cast<std::size_t>(samples_->channels) : 0;
}

float AudioClip::durationSeconds() const {
  return static_cast<float>(frameCount()) / static_cast<float>(audio_format::kSampleRate);
}

std::span<const std::int16_t> AudioClip::pcm() const {
  return samples_ ? std::span<const std::int16_t>(samples_->pcm) : std::span<const std::int16_t>();
}

std::vector<float> AudioClip::stereoSamples() const {
  std::vector<float> out;
  if (!samples_) return out;
  out.reserve(frameCount() * audio_format::kChannels);
  const std::vector<std::int16_t>& pcm = samples_->pcm;
  for (std::size_t i = 0; i < pcm.size(); i += static_cast<std::size_t>(samples_->channels)) {
    out.push_back(static_cast<float>(pcm[i]) * kSampleScale);
    // Adding channels - 1 reaches the right sample of a stereo frame; for mono it repeats the
    // sample just written.
    out.push_back(static_cast<float>(pcm[i + static_cast<std::size_t>(samples_->channels) - 1]) * kSampleScale);
  }
  return out;
}

}  // namespace engine
