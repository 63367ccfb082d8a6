#include "game/core/SoundClip.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/audio/synth.hpp"
#include "engine/data/content.hpp"

namespace {

bool namesWavFile(const std::string& source) {
  constexpr std::string_view kExtension = ".wav";
  if (source.size() < kExtension.size()) return false;
  return std::equal(kExtension.rbegin(), kExtension.rend(), source.rbegin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Decoding and resampling the sound set takes tens of milliseconds, and every level is a reload of the game scene:
// clips are made once per process and shared (their samples are immutable and reference-counted). Keyed by the
// resolved path, so another content folder gets its own clips; a clip that failed to load is tried again.
engine::AudioClip cachedClip(const std::string& source) {
  static std::map<std::string, engine::AudioClip, std::less<>> cache;
  const bool wav = namesWavFile(source);
  const std::string key = wav ? (engine::contentDirectory() / source).string() : source;
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  engine::AudioClip clip = wav ? engine::AudioClip::loadWav(key) : engine::synthesizedClip(source);
  if (!clip.empty()) cache.emplace(key, clip);
  return clip;
}

}  // namespace

SoundClip SoundClip::fromSource(std::string source) {
  SoundClip made;
  if (!source.empty()) made.clip_ = cachedClip(source);
  made.source_ = std::move(source);
  return made;
}
