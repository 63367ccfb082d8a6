#include "game/core/SoundManager.hpp"

#include "engine/scene/reflect.hpp"
#include "game/core/SoundFieldCodecs.hpp"
#include "game/core/StorageManager.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/utilities/SerializedDictionaryCodec.hpp"

SERIALIZED_DICTIONARY_CODEC(DictionarySounds)

void SoundManager::PlaySoundFX(eSounds i_Sound) {
  const StorageManager* storage = StorageManager::Instance();  // null only while the application quits
  if (!storage || !storage->SoundOn()) return;
  const auto entry = SoundEffects.find(i_Sound);
  if (entry == SoundEffects.end()) return;
  MusicSource.playOneShot(entry->second.AudioClip.clip(), entry->second.Volume);
}

// The entries' record type is registered here, beside the only table that holds it.
void game::detail::registerSoundManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<SoundData>(registry, "SoundData", [](auto& t) {
    t.field("AudioClip", &SoundData::AudioClip);
    t.field("Volume", &SoundData::Volume);
  });
  engine::registerType<SoundManager>(registry, "SoundManager", [](auto& t) { SoundManager::describeFields(t); });
}
