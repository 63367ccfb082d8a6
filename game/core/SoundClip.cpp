#include "game/core/SoundClip.hpp"

#include <algorithm>
#include <cctype>

#include "engine/audio/synth.hpp"
#include "engine/data/content.hpp"

namespace {

bool namesWavFile(const std::string& source) {
  constexpr std::string_view kExtension = ".wav";
  if (source.size() < kExtension.size()) return false;
  return std::equal(kExtension.rbegin(), kExtension.rend(), source.rbegin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

SoundClip SoundClip::fromSource(std::string source) {
  SoundClip made;
  if (!source.empty()) {
    made.clip_ = namesWavFile(source) ? engine::AudioClip::loadWav(engine::contentDirectory() / source)
                                      : engine::synthesizedClip(source);
  }
  made.source_ = std::move(source);
  return made;
}
