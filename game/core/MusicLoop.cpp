/*
 * Chooses between the two tunes and silence, and calls the audio device only when that choice
 * changes. The start hook, the per-frame update and UseArenaMusic all go through apply(), which
 * compares the wanted track with playing_.
 */
#include "game/core/MusicLoop.hpp"

#include "engine/audio/audio.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/world.hpp"
#include "game/core/SoundFieldCodecs.hpp"
#include "game/core/StorageManager.hpp"
#include "game/type_registration.hpp"

void MusicLoop::UseArenaMusic() {
  engine::World* world = engine::World::current();
  MusicLoop* music = world ? world->findObjectOfType<MusicLoop>() : nullptr;
  if (!music) return;
  music->arena_ = true;
  music->apply();
}

void MusicLoop::onStart() { apply(); }

void MusicLoop::onUpdate() { apply(); }

void MusicLoop::apply() {
  const StorageManager* storage = StorageManager::Instance();  // null only while the application quits
  const bool on = storage != nullptr && storage->SoundOn();
  const SoundClip& wanted = arena_ ? arenaMusic : townMusic;
  // The address of the shared samples identifies the track, and null means silence (switch off or
  // empty clip). If both fields hold copies of one clip, the addresses match and the tune runs on
  // without a restart.
  const void* track = on && !wanted.empty() ? static_cast<const void*>(wanted.clip().sharedSamples().get()) : nullptr;
  if (track == playing_) return;
  playing_ = track;
  if (track) {
    engine::Audio::device().playMusic(wanted.clip(), volume);
  } else {
    engine::Audio::device().stopMusic();
  }
}

void game::detail::registerMusicLoopTypes(engine::TypeRegistry& registry) {
  engine::registerType<MusicLoop>(registry, "MusicLoop", [](auto& t) {
    t.field("townMusic", &MusicLoop::townMusic);
    t.field("arenaMusic", &MusicLoop::arenaMusic);
    t.field("volume", &MusicLoop::volume);
  });
}
