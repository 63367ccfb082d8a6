/*
 * Forwards cues to the managers, dropping a sound when no world is current.
 */
#include "game/core/FeedbackCues.hpp"

#include "engine/scene/world.hpp"
#include "game/core/HapticManager.hpp"
#include "game/core/SoundManager.hpp"

namespace FeedbackCues {

void PlaySound(eSounds sound) {
  engine::World* world = engine::World::current();
  if (!world) return;
  // The scene is searched only while the instance slot is empty.
  if (SoundManager::IsInstanceNull() && !world->findObjectOfType<SoundManager>()) return;
  if (SoundManager* manager = SoundManager::Instance()) manager->PlaySoundFX(sound);
}

void PlayHaptic(HapticTypes haptic) { HapticManager::Haptic(haptic); }

}  // namespace FeedbackCues
