#pragma once
// AudioClip: an immutable piece of sound in the device format (float stereo interleaved, 48 kHz).
//
// Copies are cheap and share the samples. A voice that is playing a clip shares them too, so destroying
// every AudioClip while it plays is safe: the sound plays to its end.
// An empty clip (default, or a failed load) is valid everywhere and plays as nothing.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip() = default;

  // Takes interleaved stereo samples at 48 kHz, nominally in -1..1. An odd count drops the last sample.
  static AudioClip fromSamples(std::string name, std::vector<float> interleavedStereo);
  // Loads a WAV file (any rate, channel count and sample format SDL reads) and converts it to the device
  // format: mono is copied to both channels, more than two channels are mixed down.
  // A missing or unreadable file logs an error naming the path and returns an empty clip.
  static AudioClip loadWav(const std::filesystem::path& path);

  bool empty() const { return frameCount() == 0; }
  std::size_t frameCount() const;
  float durationSeconds() const;
  // The file stem, the synthesised clip's name, or what fromSamples was given.
  const std::string& name() const { return name_; }
  // Interleaved stereo, 2 * frameCount() values.
  std::span<const float> samples() const;
  // The shared storage, for the mixer's voices; null when empty.
  const std::shared_ptr<const std::vector<float>>& sharedSamples() const { return samples_; }

 private:
  std::string name_;
  std::shared_ptr<const std::vector<float>> samples_;
};

}  // namespace engine
