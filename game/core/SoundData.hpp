#pragma once
// SoundData: one sound effect of SoundManager's table: the clip and the volume it plays at.
#include "game/core/SoundClip.hpp"

struct SoundData {
  SoundClip AudioClip;
  float Volume = 0.5f;  // 0..1, multiplies the audio source's own volume
};
