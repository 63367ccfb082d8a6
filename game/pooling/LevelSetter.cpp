/*
 * Registers the LevelSetter type with its one listed field, BlockReferences.
 */
#include "game/pooling/LevelSetter.hpp"

#include "game/pooling/PoolingCodecs.hpp"

ENGINE_REGISTER_TYPE(LevelSetter, "LevelSetter",
                     [](auto& t) { t.field("BlockReferences", &LevelSetter::BlockReferences); })
