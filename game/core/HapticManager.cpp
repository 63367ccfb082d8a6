/*
 * Gates haptic requests on the player's stored switch, then translates the game's type to the
 * engine's pattern and plays it. The switch is read first, so a request made while it is off ends
 * before any translation.
 */
#include "game/core/HapticManager.hpp"

#include <optional>

#include "engine/haptics/haptics.hpp"
#include "engine/scene/reflect.hpp"
#include "game/core/StorageManager.hpp"
#include "game/type_registration.hpp"

namespace {

// Has no default case, so a compiler that checks enum switches can point out a newly added type
// that has no pattern here.
std::optional<engine::HapticPattern> patternFor(HapticTypes type) {
  switch (type) {
    case HapticTypes::Selection: return engine::HapticPattern::Selection;
    case HapticTypes::Success: return engine::HapticPattern::Success;
    case HapticTypes::Warning: return engine::HapticPattern::Warning;
    case HapticTypes::Failure: return engine::HapticPattern::Failure;
    case HapticTypes::LightImpact: return engine::HapticPattern::LightImpact;
    case HapticTypes::MediumImpact: return engine::HapticPattern::MediumImpact;
    case HapticTypes::HeavyImpact: return engine::HapticPattern::HeavyImpact;
  }
  // Reached by an integer cast to the enum from outside its range; the empty result makes Haptic
  // play nothing.
  return std::nullopt;
}

}  // namespace

void HapticManager::Haptic(HapticTypes i_Haptic) {
  const StorageManager* storage = StorageManager::Instance();  // null only while the application quits
  if (!storage || !storage->HapticsOn()) return;
  if (const auto pattern = patternFor(i_Haptic)) engine::Haptics::play(*pattern);
}

void game::detail::registerHapticManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<HapticManager>(registry, "HapticManager",
                                      [](auto& t) { HapticManager::describeSingletonFields(t); });
}
