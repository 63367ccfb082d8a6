/*
 * Hooks the tap sound onto the buttons found at start and registers the component with an empty
 * field description.
 */
#include "game/core/ButtonTapSounds.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "game/core/FeedbackCues.hpp"
#include "game/type_registration.hpp"

void ButtonTapSounds::onStart() {
  for (engine::ui::Button* button : world().findObjectsOfType<engine::ui::Button>(true)) {
    // The callback captures nothing, so it needs no live component when it runs.
    button->onClick().addListener(this, [] { FeedbackCues::PlaySound(eSounds::ButtonTap); });
  }
}

void game::detail::registerButtonTapSoundsTypes(engine::TypeRegistry& registry) {
  engine::registerType<ButtonTapSounds>(registry, "ButtonTapSounds", [](auto&) {});
}
