#pragma once
// DictionarySounds: the sound effects that exist, by id (authored table; an id without an entry has no sound).
#include "game/core/SoundData.hpp"
#include "game/core/eSounds.hpp"
#include "game/vorlan/utilities/SerializedDictionary.hpp"

class DictionarySounds : public SerializedDictionary<eSounds, SoundData> {
 public:
  DictionarySounds() = default;
  DictionarySounds(const DictionarySounds&) = default;
  DictionarySounds& operator=(const DictionarySounds&) = default;
};
