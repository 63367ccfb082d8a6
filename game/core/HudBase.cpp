/*
 * Shows or hides a panel by switching its scene object's active flag, and gives buttons the same
 * two calls as named actions. The actions and the reflected Screen field are set up in one
 * registration call.
 */
#include "game/core/HudBase.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui_event.hpp"
#include "game/type_registration.hpp"

void HudBase::OpenScreen() { sceneObject().setActive(true); }

void HudBase::CloseScreen() { sceneObject().setActive(false); }

void game::detail::registerHudBaseTypes(engine::TypeRegistry& registry) {
  // Scene files wire buttons to these names.
  engine::ui::UiActions::define("OpenScreen", &HudBase::OpenScreen);
  engine::ui::UiActions::define("CloseScreen", &HudBase::CloseScreen);
  engine::registerType<HudBase>(registry, "HudBase", [](auto& t) { t.field("Screen", &HudBase::Screen); });
}
