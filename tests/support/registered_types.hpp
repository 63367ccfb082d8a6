#pragma once
// Registration for suites that read files naming engine and game types: the same calls, in the same order, as the
// app makes before it loads anything. Include it only in suites that link the game library.
#include "engine/anim/register_types.hpp"
#include "engine/nav/components/register_types.hpp"
#include "engine/physics/components/register_types.hpp"
#include "engine/render/components/register_types.hpp"
#include "engine/scene/type_info.hpp"
#include "engine/tween/register_types.hpp"
#include "engine/ui/register_types.hpp"
#include "game/register_types.hpp"

namespace tests {

inline void registerEngineTypes(engine::TypeRegistry& registry = engine::TypeRegistry::global()) {
  engine::ui::registerTypes(registry);
  engine::anim::registerTypes(registry);
  engine::tween::registerTypes(registry);
  engine::render_components::registerTypes(registry);
  engine::nav_components::registerTypes(registry);
  engine::physics_components::registerTypes(registry);
}

// The engine's types, then the game's.
inline void registerAllTypes() {
  registerEngineTypes();
  game::registerTypes(engine::TypeRegistry::global());
}

}  // namespace tests
