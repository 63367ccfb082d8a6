#pragma once
// OfflineRecorder: records what the installed audio device mixes, in step with a frame clock, and writes it as a
// 16-bit PCM WAV file. With an offline device (AudioDevice::offline) a run with a fixed frame time and a seed gives
// the same file every time: the mix depends only on which clips started in which frame.
//
// advanceTo(t) mixes up to round(t x 48000) frames in total, so the recording is exactly as long as the game time
// it followed, whatever the frame lengths. Sounds started during a frame begin at the start of the next mixed
// block, i.e. at most one frame late, as with a device buffer.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class OfflineRecorder {
 public:
  // Mixes the installed device (Audio::device()) from the end of the recording to `seconds` since its start.
  // Earlier times than already recorded do nothing.
  void advanceTo(double seconds);

  // Interleaved stereo float samples, 48 kHz.
  const std::vector<float>& samples() const { return samples_; }
  double durationSeconds() const;

  // Writes the recording as a canonical 44-byte-header WAV: PCM, 16 bits, stereo, 48 kHz. Samples are clamped to
  // -1..1 and rounded to the nearest 16-bit value. On failure returns false with the reason in `error`.
  bool writeWav(const std::filesystem::path& path, std::string& error) const;

 private:
  std::vector<float> samples_;
};

// The 16-bit PCM WAV writer behind OfflineRecorder::writeWav, for any interleaved stereo 48 kHz float samples.
bool writeWav16(const std::filesystem::path& path, const std::vector<float>& interleavedStereo, std::string& error);

}  // namespace engine
