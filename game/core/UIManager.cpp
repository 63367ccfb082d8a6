/*
 * Registers UIManager by name with the type registry, without any fields.
 */
#include "game/core/UIManager.hpp"

#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

void game::detail::registerUIManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<UIManager>(registry, "UIManager");
}
