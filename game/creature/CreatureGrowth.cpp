/*
 * Turns saved progress into one scale factor: Stored reads the preferences and hands them to
 * Factor, which depends on its arguments alone.
 */
#include "game/creature/CreatureGrowth.hpp"

#include <algorithm>

#include "engine/prefs/preferences.hpp"
#include "game/core/PreferenceKeys.hpp"

namespace CreatureGrowth {

float Factor(int level, float speedLevel, float powerLevel) {
  const float upgrades = std::max(speedLevel - 1.0f, 0.0f) + std::max(powerLevel - 1.0f, 0.0f);
  // Level 3 with speed 2 and power 1 gives 1 + 0.10 + 0.03 = 1.13.
  const float grown = 1.0f + kPerLevel * static_cast<float>(std::max(level - 1, 0)) + kPerUpgrade * upgrades;
  return std::clamp(grown, 1.0f, kMost);
}

float Stored() {
  using engine::Preferences;
  return Factor(Preferences::getInt(PreferenceKeys::Lvl, 1), Preferences::getFloat(PreferenceKeys::SpeedLvl, 1.0f),
                Preferences::getFloat(PreferenceKeys::PowerLvl, 1.0f));
}

}  // namespace CreatureGrowth
