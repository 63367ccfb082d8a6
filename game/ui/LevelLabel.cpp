/*
 * Shows a level number through the text component held in `label`. Both lifecycle callbacks run
 * refresh(), which takes the number from level() and the wording from formatted(). Nothing is
 * cached or watched, so a number that changes later appears only when one of the callbacks runs
 * again.
 */
#include "game/ui/LevelLabel.hpp"

#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/text.hpp"
#include "game/boss/BossModeScript.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/type_registration.hpp"

// If the fight has not read its progress by now, the stored number is shown; the refresh in
// onStart picks up the fight's value if it is ready by then.
void LevelLabel::onEnable() { refresh(); }
void LevelLabel::onStart() { refresh(); }

int LevelLabel::level() const {
  if (const BossModeScript* fight = world().findObjectOfType<BossModeScript>(); fight && fight->hasReadProgress()) {
    return fight->lvl;
  }
  return engine::Preferences::getInt(PreferenceKeys::Lvl, 1);
}

std::string LevelLabel::formatted(const std::string& format, int level) {
  std::string out = format;
  if (const auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, std::to_string(level));
  return out;
}

void LevelLabel::refresh() {
  if (engine::ui::Text* text = label.get()) text->setText(formatted(format, level()));
}

void game::detail::registerLevelLabelTypes(engine::TypeRegistry& registry) {
  engine::registerType<LevelLabel>(registry, "LevelLabel", [](auto& t) {
    t.field("label", &LevelLabel::label);
    t.field("format", &LevelLabel::format);
  });
}
