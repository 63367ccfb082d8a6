/*
 * Mixes in one pass: mix() clears the buffer, adds each active voice, adds the two music slots,
 * then applies master volume, mute and clamping to the sum. The play calls only set up state, such
 * as a voice's clip and start order or a track's slot, and mix() moves it forward. Nothing here
 * locks, so a caller using two threads must keep these calls apart.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/audio_format.hpp"

namespace engine {

// With asserts compiled out, a count of zero or less still gives one voice, so playOneShot()
// always has one to take over.
Mixer::Mixer(int voiceCount) : voices_(static_cast<std::size_t>(std::max(voiceCount, 1))) {
  assert(voiceCount >= 1 && "Mixer needs at least one voice");
}

void Mixer::playOneShot(const AudioClip& clip, float volume, float pitch) {
  if (clip.empty()) return;
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
  // Start orders only grow, so the smallest belongs to the voice started first. It is looked for
  // only when no voice is free.
  Voice& voice = free != voices_.end()
                     ? *free
                     : *std::min_element(voices_.begin(), voices_.end(),
                                         [](const Voice& a, const Voice& b) { return a.startOrder < b.startOrder; });
  // Replacing the pointer lets go of the voice's previous clip here, on the caller's thread.
  voice.samples = clip.sharedSamples();
  voice.position = 0;
  voice.cursor = 0.0;
  voice.volume = std::clamp(volume, 0.0f, 1.0f);
  // clamp would not stop a NaN pitch, which would then spoil the cursor; infinities also fall back
  // to 1.
  voice.pitch = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
  voice.startOrder = nextStartOrder_++;
  voice.active = true;
}

namespace {

// The float value of channel `c` (0 left, 1 right) of `frame`; a mono clip gives its one sample to both sides.
inline float sampleAt(const ClipSamples& clip, std::size_t frame, std::size_t c) {
  // For mono, channels - 1 is 0, so both sides read the same sample.
  const auto channels = static_cast<std::size_t>(clip.channels);
  return static_cast<float>(clip.pcm[frame * channels + std::min(c, channels - 1)]) * AudioClip::kSampleScale;
}

inline std::size_t framesOf(const ClipSamples& clip) {
  return clip.pcm.size() / static_cast<std::size_t>(clip.channels);
}

}  // namespace

void Mixer::mixResampled(Voice& voice, float* out, std::size_t frameCount) {
  // Linear interpolation between neighbouring frames: plenty for short effects shifted by a few semitones.
  constexpr std::size_t kCh = audio_format::kChannels;
  const ClipSamples& clip = *voice.samples;
  const std::size_t frames = framesOf(clip);
  for (std::size_t i = 0; i < frameCount; ++i) {
    const auto frame = static_cast<std::size_t>(voice.cursor);
    // Interpolating needs a following frame, so the last frame is never a starting point and a
    // one-frame clip ends unheard. With 4 frames at pitch 1.5 the cursor goes 0, 1.5, 3: two
    // frames are written, the second halfway between frames 1 and 2, and the voice ends at 3.
    if (frame + 1 >= frames) {
      voice.active = false;
      return;
    }
    const auto t = static_cast<float>(voice.cursor - static_cast<double>(frame));
    for (std::size_t c = 0; c < kCh; ++c) {
      const float a = sampleAt(clip, frame, c);
      const float b = sampleAt(clip, frame + 1, c);
      out[i * kCh + c] += (a + (b - a) * t) * voice.volume;
    }
    voice.cursor += static_cast<double>(voice.pitch);
  }
}

void Mixer::stopAll() {
  // The samples pointer stays set, to be released when the voice is next reused.
  for (Voice& v : voices_) v.active = false;
}

void Mixer::playMusic(const AudioClip& clip, float volume) {
  MusicTrack& current = music_[0];
  // Compares the shared sample block, not the name, so copies of one clip match but the same sound
  // built twice counts as a new track.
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
  constexpr std::size_t kCh = audio_format::kChannels;
  static_assert(kCh == 2, "the voices below write left and right");
  const auto frameTotal = static_cast<std::size_t>(frameCount);
  const std::size_t sampleCount = frameTotal * kCh;
  std::fill_n(out, sampleCount, 0.0f);
  for (Voice& voice : voices_) {
    if (!voice.active) continue;
    const ClipSamples& clip = *voice.samples;
    if (voice.pitch != 1.0f) {
      mixResampled(voice, out, frameTotal);
      continue;
    }
    const std::size_t frames = framesOf(clip);
    // Stops at the clip's end: with 300 frames left and 1024 wanted, 300 are added and the voice
    // adds nothing to the rest.
    const std::size_t n = std::min(frameTotal, frames - voice.position);
    // The scale is a power of two, so folding it into the volume rounds exactly as scaling the sample first.
    const float gain = AudioClip::kSampleScale * voice.volume;
    if (clip.channels == 2) {
      const std::int16_t* source = clip.pcm.data() + voice.position * 2;
      for (std::size_t i = 0; i < n * 2; ++i) out[i] += static_cast<float>(source[i]) * gain;
    } else {
      const std::int16_t* source = clip.pcm.data() + voice.position;
      for (std::size_t i = 0; i < n; ++i) {
        const float value = static_cast<float>(source[i]) * gain;
        out[i * 2] += value;
        out[i * 2 + 1] += value;
      }
    }
    voice.position += n;
    if (voice.position >= frames) voice.active = false;
  }
  constexpr float kFadeScale = 1.0f / static_cast<float>(kMusicFadeFrames);
  for (int slot = 0; slot < 2; ++slot) {
    MusicTrack& track = music_[slot];
    if (!track.samples || track.samples->pcm.empty()) continue;
    const ClipSamples& clip = *track.samples;
    const std::size_t frames = framesOf(clip);
    const int step = slot == 0 ? 1 : -1;
    for (std::size_t i = 0; i < frameTotal; ++i) {
      // Stepped for each frame, so the ramp is the same however the output is cut into blocks. The
      // clamp holds slot 0 at full gain and slot 1 at silence.
      track.fade = std::clamp(track.fade + step, 0, kMusicFadeFrames);
      // At full fade the volume is used as it is, free of rounding from the scale.
      const float gain =
          track.fade == kMusicFadeFrames ? track.volume : track.volume * static_cast<float>(track.fade) * kFadeScale;
      for (std::size_t c = 0; c < kCh; ++c) out[i * kCh + c] += sampleAt(clip, track.position, c) * gain;
      if (++track.position >= frames) track.position = 0;
    }
    // A faded-out track keeps its samples until the next change, so the audio thread never frees them.
  }
  // Mute comes last, after positions and fades have moved on. Clamping follows the master volume,
  // so a sum of 1.6 at master 0.5 comes out as 0.8, unclipped.
  const float gain = muted_ ? 0.0f : masterVolume_;
  for (std::size_t i = 0; i < sampleCount; ++i) out[i] = std::clamp(out[i] * gain, -1.0f, 1.0f);
}

void Mixer::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

int Mixer::activeVoiceCount() const {
  // Counts one-shot voices only; the music track is not included.
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

}  // namespace engine
