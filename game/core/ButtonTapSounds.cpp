/*
 * Attaches a captureless click listener to the buttons found at start, with this component as the
 * listener's owner key.
 */
#include "game/core/ButtonTapSounds.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "game/core/FeedbackCues.hpp"

void ButtonTapSounds::onStart() {
  for (engine::ui::Button* button : world().findObjectsOfType<engine::ui::Button>(true)) {
    button->onClick().addListener(this, [] { FeedbackCues::PlaySound(eSounds::ButtonTap); });
  }
}

ENGINE_REGISTER_TYPE(ButtonTapSounds, "ButtonTapSounds", [](auto&) {})
