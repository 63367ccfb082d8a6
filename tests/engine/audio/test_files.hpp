/*
 * Gives the audio tests a folder that removes itself and a way to write WAV input byte by byte. A
 * test keeps the folder object alive for as long as it uses files inside it.
 */
#pragma once
// Small file helpers for the audio tests: a temporary folder and a WAV writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>

namespace engine::testing {

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::random_device device;
    // The random suffix keeps test processes running at the same time apart.
    path_ = std::filesystem::temp_directory_path() / ("tendrils-audio-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes a 16-bit PCM WAV file; `samples` are interleaved over `channels`.
inline void writeWav16(const std::filesystem::path& path, int sampleRate, int channels,
                       std::span<const std::int16_t> samples) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(sampleRate));
  u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  // On failure this returns from the helper alone; the calling test carries on.
  ASSERT_TRUE(out.good()) << path;
}

}  // namespace engine::testing
