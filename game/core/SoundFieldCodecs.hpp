#pragma once
// How sound settings are written in scene files. Include in the .cpp that registers a type holding them, after the
// field reflection, like SerializedDictionaryCodec.hpp.
//   SoundClip:           "coin" or "audio/step.wav" (see SoundClip.hpp)
//   engine::AudioSource: {"volume": 0.8, "muted": false}, both optional (volume clamped to 0..1)
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/scene/reflect.hpp"
#include "game/core/SoundClip.hpp"

template <>
struct engine::FieldCodec<SoundClip> {
  static constexpr const char* name = "sound clip (a built-in clip's name or a .wav path in the content folder)";
  static bool read(const nlohmann::json& j, SoundClip& v, LoadContext&, std::string& e) {
    if (!j.is_string()) return e = name, false;
    v = SoundClip::fromSource(j.get<std::string>());
    return true;
  }
  static nlohmann::json write(const SoundClip& v, SaveContext*) { return v.source(); }
  static void copy(const SoundClip& s, SoundClip& d, const CloneMap&) { d = s; }
};

template <>
struct engine::FieldCodec<engine::AudioSource> {
  static constexpr const char* name = "audio source ({\"volume\": 0..1, \"muted\": bool})";
  static bool read(const nlohmann::json& j, AudioSource& v, LoadContext&, std::string& e) {
    if (!j.is_object()) return e = name, false;
    AudioSource result = v;
    if (auto it = j.find("volume"); it != j.end()) {
      if (!it->is_number()) return e = "audio source: volume as a number", false;
      result.setVolume(it->get<float>());
    }
    if (auto it = j.find("muted"); it != j.end()) {
      if (!it->is_boolean()) return e = "audio source: muted as a bool", false;
      result.setMuted(it->get<bool>());
    }
    v = result;
    return true;
  }
  static nlohmann::json write(const AudioSource& v, SaveContext*) {
    return {{"volume", v.volume()}, {"muted", v.muted()}};
  }
  static void copy(const AudioSource& s, AudioSource& d, const CloneMap&) { d = s; }
};
