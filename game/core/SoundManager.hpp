#pragma once
// SoundManager: plays short sound effects by id, while the player's sound switch (StorageManager::SoundOn, the
// stored "_SoundOn") is on. Every effect plays as a one-shot on MusicSource: it never stops one still playing, and
// several overlap. An id without an entry plays nothing and reports nothing. Main thread only.
#include "engine/audio/audio_source.hpp"
#include "game/core/DictionarySounds.hpp"
#include "game/core/Singleton.hpp"
#include "game/core/eSounds.hpp"

class SoundManager : public Singleton<SoundManager> {
 public:
  // Reads the switch at every call, so a change applies to the next effect.
  void PlaySoundFX(eSounds i_Sound);
  // The same, at the playback rate `i_Pitch` and with the entry's volume scaled by `i_VolumeScale` (clamped to 1).
  void PlaySoundFX(eSounds i_Sound, float i_Pitch, float i_VolumeScale);

  // Authored: the source every effect plays through (its volume scales each effect's own).
  engine::AudioSource MusicSource;

  template <class Builder>
  static void describeFields(Builder& type) {
    describeSingletonFields(type);
    type.field("MusicSource", &SoundManager::MusicSource);
    type.field("SoundEffects", &SoundManager::SoundEffects);
  }

  // Code-built scenes and tests fill this in place of the scene file.
  DictionarySounds& soundEffects() { return SoundEffects; }

 private:
  DictionarySounds SoundEffects;  // NOLINT(readability-identifier-naming): the authored name
};
