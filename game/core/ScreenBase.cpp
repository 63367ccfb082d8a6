/*
 * Registers the screen marker with the type registry, exposing its state as the one authored
 * field.
 */
#include "game/core/ScreenBase.hpp"

#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

void game::detail::registerScreenBaseTypes(engine::TypeRegistry& registry) {
  engine::registerType<ScreenBase>(registry, "ScreenBase",
                                   [](auto& t) { t.field("ScreenState", &ScreenBase::ScreenState); });
}
