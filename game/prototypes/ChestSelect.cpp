/*
 * Swaps a closed chest for its opened state when a button action fires. Each part is optional at
 * run time: a missing image is logged, and an unset object is skipped without a message.
 */
#include "game/prototypes/ChestSelect.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_event.hpp"
#include "game/type_registration.hpp"

void ChestSelect::Chest() {
  if (auto* image = sceneObject().getComponent<engine::ui::Image>()) {
    // Disables only the widget, so the chest's scene object and its other components stay active.
    image->setEnabled(false);
  } else {
    engine::log::error("ChestSelect '" + sceneObject().name() + "' has no image widget to hide");
  }
  if (open) open->setActive(true);
  if (parti) parti->setActive(true);
}

void game::detail::registerChestSelectTypes(engine::TypeRegistry& registry) {
  // Scene files wire buttons to these names.
  engine::ui::UiActions::define("Chest", &ChestSelect::Chest);
  engine::registerType<ChestSelect>(registry, "ChestSelect", [](auto& t) {
    t.field("open", &ChestSelect::open);
    t.field("parti", &ChestSelect::parti);
  });
}
