#pragma once
// Registration for suites that read files naming engine and game types: the same calls, in the same order, as the
// app makes before it loads anything. Include it only in suites that link the game library.
#include "engine/scene/type_info.hpp"
#include "game/register_types.hpp"

namespace tests {

inline void registerEngineTypes(engine::TypeRegistry& registry = engine::TypeRegistry::global()) {
  game::registerEngineTypes(registry);
}

// The engine's types, then the game's.
inline void registerAllTypes() {
  registerEngineTypes();
  game::registerTypes(engine::TypeRegistry::global());
}

}  // namespace tests
