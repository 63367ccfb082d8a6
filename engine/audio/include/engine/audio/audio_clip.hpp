#pragma once
// AudioClip: an immutable piece of sound at the device rate (48 kHz), stored as 16-bit samples, mono or stereo.
// The mixer turns them into the device's float format block by block: a 16-bit clip takes a quarter of the
// memory of float stereo when mono, and the 16-bit WAV files the game ships lose nothing by it.
//
// Copies are cheap and share the samples. A voice that is playing a clip shares them too, so destroying
// every AudioClip while it plays is safe: the sound plays to its end.
// An empty clip (default, or a failed load) is valid everywhere and plays as nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The samples a clip shares with the voices playing it.
struct ClipSamples {
  // Interleaved over `channels`; a value v stands for v / 32768.
  std::vector<std::int16_t> pcm;
  int channels = 2;  // 1 (played on both sides) or 2
};

class AudioClip {
 public:
  AudioClip() = default;

  // Takes interleaved samples at 48 kHz over `channels` (1 or 2; anything else gives an empty clip). They are
  // clamped to -1..1 and rounded to 16 bits (+1 is stored as 32767 / 32768, NaN as 0); a trailing partial frame is
  // dropped.
  static AudioClip fromSamples(std::string name, const std::vector<float>& interleaved, int channels = 2);
  // Loads a WAV file (any rate, channel count and sample format SDL reads) and converts it to 48 kHz, 16 bits: mono
  // stays mono, more than two channels are mixed down to stereo. 16-bit files at 48 kHz are kept sample for sample.
  // A missing or unreadable file logs an error naming the path and returns an empty clip.
  static AudioClip loadWav(const std::filesystem::path& path);

  bool empty() const { return frameCount() == 0; }
  std::size_t frameCount() const;
  float durationSeconds() const;
  // 1 or 2; 2 for an empty clip.
  int channels() const { return samples_ ? samples_->channels : 2; }
  // The file stem, the synthesised clip's name, or what fromSamples was given.
  const std::string& name() const { return name_; }
  // The stored samples, interleaved over channels().
  std::span<const std::int16_t> pcm() const;
  // A float copy in the device format (interleaved stereo, 2 * frameCount() values), as the mixer hears the clip
  // at volume 1: for tests and tools.
  std::vector<float> stereoSamples() const;
  // The shared storage, for the mixer's voices; null when empty.
  const std::shared_ptr<const ClipSamples>& sharedSamples() const { return samples_; }

  // The float value of a stored sample.
  static constexpr float kSampleScale = 1.0f / 32768.0f;
  // The 16-bit sample nearest to v, clamped to the 16-bit range.
  static std::int16_t toPcm(float v);

 private:
  std::string name_;
  std::shared_ptr<const ClipSamples> samples_;
};

}  // namespace engine
