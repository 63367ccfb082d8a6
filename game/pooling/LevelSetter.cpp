/*
 * Registers the LevelSetter asset type with its one authored field, the table from block kinds to
 * templates.
 */
#include "game/pooling/LevelSetter.hpp"

#include "game/pooling/PoolingCodecs.hpp"
#include "game/type_registration.hpp"

void game::detail::registerLevelSetterTypes(engine::TypeRegistry& registry) {
  engine::registerType<LevelSetter>(registry, "LevelSetter",
                                    [](auto& t) { t.field("BlockReferences", &LevelSetter::BlockReferences); });
}
