#pragma once
// SoundClip: a sound effect as the scene authors it, by one text:
//   "audio/step.wav"  a WAV file, relative to the content folder (any name ending in .wav, in any case);
//   "coin"            one of the built-in synthesised clips ("click", "pop", "coin", "splash", "win", "lose",
//                     "whoosh").
// The clip is resolved when the SoundClip is made (a scene load), not when it plays. A missing file or an unknown
// name logs an error naming it (once, at that moment) and leaves an empty clip, which plays as nothing. An empty
// text is no clip, silently. Copies share the samples.
#include <string>

#include "engine/audio/audio_clip.hpp"

class SoundClip {
 public:
  SoundClip() = default;
  static SoundClip fromSource(std::string source);

  // The authored text, written back to scene files unchanged.
  const std::string& source() const { return source_; }
  const engine::AudioClip& clip() const { return clip_; }
  bool empty() const { return clip_.empty(); }

 private:
  std::string source_;
  engine::AudioClip clip_;
};
