/*
 * Registers the configuration asset under the names that reflection looks up, with the two
 * settings records registered before the asset whose fields use them.
 */
#include "game/core/GameConfig.hpp"

#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

void game::detail::registerGameConfigTypes(engine::TypeRegistry& registry) {
  engine::registerType<GameSettings>(registry, "GameSettings");
  engine::registerType<CharacterSettings>(registry, "CharacterSettings");
  engine::registerType<GameConfig>(registry, "GameConfig", [](auto& t) {
    t.field("GameSettings", &GameConfig::GameSettings);
    t.field("CharacterSettings", &GameConfig::CharacterSettings);
  });
}
