#pragma once
// FeedbackCues: how gameplay code asks for a sound effect or a haptic pattern at one of its events. Both go through
// the template's managers, so the player's switches govern them: SoundManager::PlaySoundFX (the stored "_SoundOn")
// and HapticManager::Haptic (the stored "_HapticsOn").
//
// A scene without a SoundManager has no sound set, so PlaySound then does nothing (it never creates an empty
// manager on demand, as SoundManager::Instance() would). Main thread only.
#include "game/core/HapticTypes.hpp"
#include "game/core/eSounds.hpp"

namespace FeedbackCues {

// Repeated sounds play with a small variation of pitch and volume (SoundVariation); `extraSemitones` raises the
// pitch further (a run of kills).
void PlaySound(eSounds sound, float extraSemitones = 0.0f);
void PlayHaptic(HapticTypes haptic);

}  // namespace FeedbackCues
