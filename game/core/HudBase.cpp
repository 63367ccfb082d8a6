#include "game/core/HudBase.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui_event.hpp"

void HudBase::OpenScreen() { sceneObject().setActive(true); }

void HudBase::CloseScreen() { sceneObject().setActive(false); }

ENGINE_REGISTER_TYPE(HudBase, "HudBase", [](auto& t) { t.field("Screen", &HudBase::Screen); })

// A panel's own close button (or any button) can call these through a persistent listener.
namespace {
[[maybe_unused]] const bool kHudActions = (engine::ui::UiActions::define("OpenScreen", &HudBase::OpenScreen),
                                           engine::ui::UiActions::define("CloseScreen", &HudBase::CloseScreen), true);
}  // namespace
