/*
 * Registers the configuration asset and its two records by name, exposing each record as a named
 * field.
 */
#include "game/core/GameConfig.hpp"

#include "engine/scene/reflect.hpp"

ENGINE_REGISTER_TYPE(GameSettings, "GameSettings")
ENGINE_REGISTER_TYPE(CharacterSettings, "CharacterSettings")
ENGINE_REGISTER_TYPE(GameConfig, "GameConfig", [](auto& t) {
  t.field("GameSettings", &GameConfig::GameSettings);
  t.field("CharacterSettings", &GameConfig::CharacterSettings);
})
