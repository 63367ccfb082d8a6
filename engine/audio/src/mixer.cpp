#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/audio_format.hpp"

namespace engine {

Mixer::Mixer(int voiceCount) : voices_(static_cast<std::size_t>(std::max(voiceCount, 1))) {
  assert(voiceCount >= 1 && "Mixer needs at least one voice");
}

void Mixer::playOneShot(const AudioClip& clip, float volume, float pitch) {
  if (clip.empty()) return;
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
  Voice& voice = free != voices_.end()
                     ? *free
                     : *std::min_element(voices_.begin(), voices_.end(),
                                         [](const Voice& a, const Voice& b) { return a.startOrder < b.startOrder; });
  voice.samples = clip.sharedSamples();
  voice.position = 0;
  voice.cursor = 0.0;
  voice.volume = std::clamp(volume, 0.0f, 1.0f);
  voice.pitch = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
  voice.startOrder = nextStartOrder_++;
  voice.active = true;
}

void Mixer::mixResampled(Voice& voice, float* out, std::size_t sampleCount) {
  // Linear interpolation between neighbouring frames: plenty for short effects shifted by a few semitones.
  constexpr std::size_t kCh = audio_format::kChannels;
  const std::vector<float>& samples = *voice.samples;
  const std::size_t frames = samples.size() / kCh;
  for (std::size_t i = 0; i < sampleCount; i += kCh) {
    const auto frame = static_cast<std::size_t>(voice.cursor);
    if (frame + 1 >= frames) {
      voice.active = false;
      return;
    }
    const auto t = static_cast<float>(voice.cursor - static_cast<double>(frame));
    const float* a = samples.data() + frame * kCh;
    for (std::size_t c = 0; c < kCh; ++c) out[i + c] += (a[c] + (a[c + kCh] - a[c]) * t) * voice.volume;
    voice.cursor += static_cast<double>(voice.pitch);
  }
}

void Mixer::stopAll() {
  for (Voice& v : voices_) v.active = false;
}

void Mixer::playMusic(const AudioClip& clip, float volume) {
  MusicTrack& current = music_[0];
  if (current.samples && current.samples == clip.sharedSamples()) {
    current.volume = std::clamp(volume, 0.0f, 1.0f);
    return;
  }
  // The outgoing track fades from where it is; one still fading from an earlier change is dropped.
  music_[1] = current;
  current = MusicTrack{};
  if (clip.empty()) return;
  current.samples = clip.sharedSamples();
  current.volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::mix(float* out, int frameCount) {
  if (frameCount <= 0) return;
  const auto sampleCount = static_cast<std::size_t>(frameCount) * audio_format::kChannels;
  std::fill_n(out, sampleCount, 0.0f);
  for (Voice& voice : voices_) {
    if (!voice.active) continue;
    const std::vector<float>& samples = *voice.samples;
    if (voice.pitch != 1.0f) {
      mixResampled(voice, out, sampleCount);
      continue;
    }
    const std::size_t n = std::min(sampleCount, samples.size() - voice.position);
    const float* source = samples.data() + voice.position;
    for (std::size_t i = 0; i < n; ++i) out[i] += source[i] * voice.volume;
    voice.position += n;
    if (voice.position >= samples.size()) voice.active = false;
  }
  constexpr float kFadeScale = 1.0f / static_cast<float>(kMusicFadeFrames);
  for (int slot = 0; slot < 2; ++slot) {
    MusicTrack& track = music_[slot];
    if (!track.samples || track.samples->empty()) continue;
    const std::vector<float>& samples = *track.samples;
    const int step = slot == 0 ? 1 : -1;
    for (std::size_t i = 0; i < sampleCount; i += audio_format::kChannels) {
      track.fade = std::clamp(track.fade + step, 0, kMusicFadeFrames);
      const float gain =
          track.fade == kMusicFadeFrames ? track.volume : track.volume * static_cast<float>(track.fade) * kFadeScale;
      for (int c = 0; c < audio_format::kChannels; ++c) out[i + c] += samples[track.position + c] * gain;
      track.position += audio_format::kChannels;
      if (track.position >= samples.size()) track.position = 0;
    }
    // A faded-out track keeps its samples until the next change, so the audio thread never frees them.
  }
  const float gain = muted_ ? 0.0f : masterVolume_;
  for (std::size_t i = 0; i < sampleCount; ++i) out[i] = std::clamp(out[i] * gain, -1.0f, 1.0f);
}

void Mixer::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

int Mixer::activeVoiceCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

}  // namespace engine
