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

  auto samples = std::make_shared<ClipSamples>();
  samples->channels = spec.channels == 1 ? 1 : 2;
  if (spec.format == AUDIO_S16SYS && (spec.channels == 1 || spec.channels == 2) &&
      spec.freq == audio_format::kSampleRate) {
    // Already the stored format: no conversion, no temporary.
    samples->pcm.resize(length / sizeof(std::int16_t) / spec.channels * spec.channels);
    std::memcpy(samples->pcm.data(), wav.data, samples->pcm.size() * sizeof(std::int16_t));
  } else {
    // One-shot conversion of the whole buffer to float at the device rate (SDL_AudioStream drops its resampler's
    // tail, ~20 ms, on flush), then rounded to 16 bits. Float in between keeps the resampler's precision and a
    // 16-bit source's level exact. More than two channels are mixed down to stereo by SDL.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(samples->channels), audio_format::kSampleRate) < 0) {
      return fail(path, SDL_GetError());
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::copy_n(wav.data, length, buffer.begin());
    SDL_FreeWAV(wav.data);  // the source is in the buffer now
    wav.data = nullptr;
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return fail(path, SDL_GetError());
    const auto converted = static_cast<std::size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len) / sizeof(float);
    samples->pcm.resize(converted - converted % static_cast<std::size_t>(samples->channels));
    for (std::size_t i = 0; i < samples->pcm.size(); ++i) {
      float value = 0.0f;
      std::memcpy(&value, buffer.data() + i * sizeof(float), sizeof(float));
      samples->pcm[i] = toPcm(value);
    }
  }
  AudioClip clip;
  clip.name_ = path.stem().string();
  if (!samples->pcm.empty()) clip.samples_ = std::move(samples);
  return clip;
}

}  // namespace engine
