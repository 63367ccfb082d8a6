/*
 * Maps each property to one key of the engine's preferences, with the value for an absent key
 * given at the read. Two setters do more than write: the current level can pull the high score up,
 * and the money setter announces the new amount through MoneyAmountChanged.
 */
#include "game/core/StorageManager.hpp"

#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/type_registration.hpp"

using engine::Preferences;

int StorageManager::CurrentLevel() const { return Preferences::getInt(PreferenceKeys::CurrentLevel, 0); }

void StorageManager::setCurrentLevel(int level) {
  Preferences::setInt(PreferenceKeys::CurrentLevel, level);
  // With a stored high score of 5, level 3 leaves it alone and level 7 raises it to 7.
  if (HighScoreLevel() < level) setHighScoreLevel(level);
}

int StorageManager::HighScoreLevel() const { return Preferences::getInt(PreferenceKeys::HighScoreLevel, 0); }

void StorageManager::setHighScoreLevel(int level) { Preferences::setInt(PreferenceKeys::HighScoreLevel, level); }

float StorageManager::PlayerMoney() const { return Preferences::getFloat(PreferenceKeys::PlayerMoney, 0.0f); }

void StorageManager::setPlayerMoney(float amount) {
  Preferences::setFloat(PreferenceKeys::PlayerMoney, amount);
  // Raised after the write, so a listener that reads PlayerMoney gets the new amount.
  MoneyAmountChanged(amount);
}

// Only raises the event and stores nothing.
void StorageManager::MoneyAmountChanged(float i_Amount) { OnMoneyAmountChanged.raise(i_Amount); }

bool StorageManager::HapticsOn() const { return Preferences::getInt(PreferenceKeys::HapticsOn, 1) == 1; }

void StorageManager::setHapticsOn(bool on) { Preferences::setInt(PreferenceKeys::HapticsOn, on ? 1 : 0); }

bool StorageManager::SoundOn() const { return Preferences::getInt(PreferenceKeys::SoundOn, 1) == 1; }

void StorageManager::setSoundOn(bool on) { Preferences::setInt(PreferenceKeys::SoundOn, on ? 1 : 0); }

void game::detail::registerStorageManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<StorageManager>(registry, "StorageManager",
                                       [](auto& t) { StorageManager::describeSingletonFields(t); });
}
