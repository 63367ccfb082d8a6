/*
 * Renders the audio device's output into memory up to a requested time, and writes such samples as
 * a 16-bit PCM WAV file. Each advanceTo() appends only the frames still lacking, so repeated calls
 * build one continuous recording, which writeWav() hands to writeWav16().
 */
#include "engine/audio/offline_recorder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_format.hpp"

namespace engine {

namespace {

// WAV fields are little-endian, so the bytes are shifted out lowest first whatever the host's
// order: 0x01020304 is written as 04 03 02 01.
void putU32(std::ofstream& out, std::uint32_t v) {
  const std::array<char, 4> bytes{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                                  static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
  out.write(bytes.data(), bytes.size());
}

void putU16(std::ofstream& out, std::uint16_t v) {
  const std::array<char, 2> bytes{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  out.write(bytes.data(), bytes.size());
}

}  // namespace

void OfflineRecorder::advanceTo(double seconds) {
  // The target is an absolute frame count from zero, so rounding errors do not add up over many
  // small steps; a time already covered adds nothing.
  const auto wanted = static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * audio_format::kSampleRate));
  const std::size_t have = samples_.size() / audio_format::kChannels;
  if (wanted <= have) return;
  samples_.resize(wanted * audio_format::kChannels);
  Audio::device().renderOffline(samples_.data() + have * audio_format::kChannels, static_cast<int>(wanted - have));
}

double OfflineRecorder::durationSeconds() const {
  return static_cast<double>(samples_.size() / audio_format::kChannels) / audio_format::kSampleRate;
}

bool OfflineRecorder::writeWav(const std::filesystem::path& path, std::string& error) const {
  return writeWav16(path, samples_, error);
}

bool writeWav16(const std::filesystem::path& path, const std::vector<float>& interleavedStereo, std::string& error) {
  constexpr std::uint16_t kBits = 16;
  constexpr auto kChannels = static_cast<std::uint16_t>(audio_format::kChannels);
  constexpr auto kRate = static_cast<std::uint32_t>(audio_format::kSampleRate);
  // A trailing partial frame is dropped: with two channels, 7 samples become 6.
  const std::size_t count = interleavedStereo.size() - interleavedStereo.size() % kChannels;
  const std::uint64_t dataBytes = static_cast<std::uint64_t>(count) * (kBits / 8);
  // The RIFF size field has 32 bits and counts the data plus 36 header bytes: 4 for WAVE, 24 for
  // the fmt chunk and 8 for the data chunk's heading.
  if (dataBytes > 0xFFFFFFFFull - 36) {
    error = "too long for a WAV file (over 4 GiB of samples)";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot open \"" + path.string() + "\" for writing";
    return false;
  }
  out.write("RIFF", 4);
  putU32(out, static_cast<std::uint32_t>(36 + dataBytes));
  out.write("WAVEfmt ", 8);
  putU32(out, 16);  // fmt chunk size
  putU16(out, 1);   // PCM
  putU16(out, kChannels);
  putU32(out, kRate);
  putU32(out, kRate * kChannels * (kBits / 8));  // bytes per second
  putU16(out, static_cast<std::uint16_t>(kChannels * (kBits / 8)));
  putU16(out, kBits);
  out.write("data", 4);
  putU32(out, static_cast<std::uint32_t>(dataBytes));
  std::vector<char> block;
  block.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    const float clamped = std::clamp(interleavedStereo[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: -1 gives -32767, and 0.5 gives 16384, stored as
    // bytes 00 40.
    const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    const auto bits = static_cast<std::uint16_t>(value);
    block.push_back(static_cast<char>(bits & 0xFF));
    block.push_back(static_cast<char>(bits >> 8));
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  out.close();
  // Closing flushes the stream's buffer, so testing afterwards also catches a write that fails
  // only at that point.
  if (!out) {
    error = "writing \"" + path.string() + "\" failed";
    return false;
  }
  return true;
}

}  // namespace engine
