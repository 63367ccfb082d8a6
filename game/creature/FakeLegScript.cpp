/*
 * Registers the field-less component under the name by which scenes refer to it.
 */
#include "game/creature/FakeLegScript.hpp"

#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

void game::detail::registerFakeLegScriptTypes(engine::TypeRegistry& registry) {
  engine::registerType<FakeLegScript>(registry, "FakeLegScript");
}
