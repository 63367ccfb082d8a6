#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cassert>

#include "engine/audio/audio_format.hpp"

namespace engine {

Mixer::Mixer(int voiceCount) : voices_(static_cast<std::size_t>(std::max(voiceCount, 1))) {
  assert(voiceCount >= 1 && "Mixer needs at least one voice");
}

void Mixer::playOneShot(const AudioClip& clip, float volume) {
  if (clip.empty()) return;
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
  Voice& voice = free != voices_.end()
                     ? *free
                     : *std::min_element(voices_.begin(), voices_.end(),
                                         [](const Voice& a, const Voice& b) { return a.startOrder < b.startOrder; });
  voice.samples = clip.sharedSamples();
  voice.position = 0;
  voice.volume = std::clamp(volume, 0.0f, 1.0f);
  voice.startOrder = nextStartOrder_++;
  voice.active = true;
}

void Mixer::stopAll() {
  for (Voice& v : voices_) v.active = false;
}

void Mixer::mix(float* out, int frameCount) {
  if (frameCount <= 0) return;
  const auto sampleCount = static_cast<std::size_t>(frameCount) * audio_format::kChannels;
  std::fill_n(out, sampleCount, 0.0f);
  for (Voice& voice : voices_) {
    if (!voice.active) continue;
    const std::vector<float>& samples = *voice.samples;
    const std::size_t n = std::min(sampleCount, samples.size() - voice.position);
    const float* source = samples.data() + voice.position;
    for (std::size_t i = 0; i < n; ++i) out[i] += source[i] * voice.volume;
    voice.position += n;
    if (voice.position >= samples.size()) voice.active = false;
  }
  const float gain = muted_ ? 0.0f : masterVolume_;
  for (std::size_t i = 0; i < sampleCount; ++i) out[i] = std::clamp(out[i] * gain, -1.0f, 1.0f);
}

void Mixer::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

int Mixer::activeVoiceCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

}  // namespace engine
