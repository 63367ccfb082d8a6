#pragma once
// MusicLoop: the quiet background music. It loops `townMusic` from the first frame, and `arenaMusic` once the boss
// fight's arena is shown (UseArenaMusic). The player's sound switch (StorageManager::SoundOn, the stored "_SoundOn")
// governs it like every effect: it is read every frame, the music stops while it is off and starts again when it
// is turned back on.
//
// The music plays on the audio device's single music track, so a change of tune cross-fades (see engine::Mixer) and
// a scene reload takes the track over without a second copy playing. Main thread only.
#include "engine/scene/component.hpp"
#include "game/core/SoundClip.hpp"

class MusicLoop : public engine::Component {
 public:
  // ---- Authored ----
  SoundClip townMusic;
  SoundClip arenaMusic;
  float volume = 0.25f;  // 0..1, under the device's master volume

  // The first active MusicLoop of the current world switches to the arena tune (nothing when there is none).
  static void UseArenaMusic();
  // Under the result screens the music drops to kResultDuck of its volume, so the jingle and the screen carry the
  // moment (a reload brings it back).
  static void DuckForResult();
  static constexpr float kResultDuck = 0.3f;
  bool ducked() const { return ducked_; }
  bool playsArenaMusic() const { return arena_; }

  void onStart() override;
  void onUpdate() override;

 private:
  void apply();

  bool arena_ = false;
  bool ducked_ = false;
  float playingLevel_ = -1.0f;
  // What the track was last given, so the device is told only of changes.
  const void* playing_ = nullptr;
};
