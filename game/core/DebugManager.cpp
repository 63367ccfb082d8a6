/*
 * Makes DebugManager known to the type registry by name, describing no fields.
 */
#include "game/core/DebugManager.hpp"

#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

void game::detail::registerDebugManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<DebugManager>(registry, "DebugManager");
}
