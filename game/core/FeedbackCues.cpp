/*
 * Forwards sound and haptic requests to their managers, dropping a sound when no world is current
 * or no sound manager exists.
 */
#include "game/core/FeedbackCues.hpp"

#include "engine/scene/world.hpp"
#include "game/core/HapticManager.hpp"
#include "game/core/SoundManager.hpp"
#include "game/core/SoundVariation.hpp"

namespace FeedbackCues {

void PlaySound(eSounds sound, float extraSemitones) {
  engine::World* world = engine::World::current();
  if (!world) return;
  // Must precede Next, so no variation is drawn for a sound without a manager to play it.
  if (SoundManager::IsInstanceNull() && !world->findObjectOfType<SoundManager>()) return;
  const SoundVariation::Shift shift = SoundVariation::Next(sound, extraSemitones);
  if (SoundManager* manager = SoundManager::Instance()) manager->PlaySoundFX(sound, shift.pitch, shift.volume);
}

void PlayHaptic(HapticTypes haptic) { HapticManager::Haptic(haptic); }

}  // namespace FeedbackCues
