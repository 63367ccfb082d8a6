// WAV decoding and conversion through SDL (no audio device or SDL_Init needed for either).
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_format.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {

struct WavBuffer {
  Uint8* data = nullptr;
  ~WavBuffer() { SDL_FreeWAV(data); }
};

AudioClip fail(const std::filesystem::path& path, std::string_view why) {
  log::error("audio: cannot load WAV \"" + path.string() + "\": " + std::string(why));
  return {};
}

}  // namespace

AudioClip AudioClip::loadWav(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail(path, "no such file");

  SDL_AudioSpec spec{};
  WavBuffer wav;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.string().c_str(), &spec, &wav.data, &length) == nullptr) return fail(path, SDL_GetError());

  // One-shot conversion of the whole buffer (SDL_AudioStream drops its resampler's tail, ~20 ms, on flush).
  // More than two channels are mixed down to stereo by SDL.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, audio_format::kChannels,
                        audio_format::kSampleRate) < 0) {
    return fail(path, SDL_GetError());
  }
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::copy_n(wav.data, length, buffer.begin());
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return fail(path, SDL_GetError());
  const auto converted = static_cast<std::size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len);
  std::vector<float> samples(converted / sizeof(float));
  std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
  return fromSamples(path.stem().string(), std::move(samples));
}

}  // namespace engine
