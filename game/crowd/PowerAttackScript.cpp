/*
 * Counts power units and draws them as the fill of a bar, with a hint that disappears at the first
 * unit.
 */
#include "game/crowd/PowerAttackScript.hpp"

#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/type_registration.hpp"

void PowerAttackScript::onStart() {
  if (engine::SceneObject* hint = firstKillHint.get()) {
    // A missing level key reads as 1, so a fresh player gets the hint, unless power was gathered
    // before this ran.
    hint->setActive(engine::Preferences::getInt(PreferenceKeys::Lvl, 1) <= 1 && playerPower <= 0.0f);
  }
}

void PowerAttackScript::IncreasePower() {
  playerPower += 1.0f;
  if (engine::SceneObject* hint = firstKillHint.get()) hint->setActive(false);
  // With bossPower 10 the third unit gives 0.3. bossPower must not be zero, and a changed value
  // shows only at the next unit.
  if (engine::ui::Image* bar = powerBar.get()) bar->setFillAmount(playerPower / bossPower);
}

void game::detail::registerPowerAttackScriptTypes(engine::TypeRegistry& registry) {
  engine::registerType<PowerAttackScript>(registry, "PowerAttackScript", [](auto& t) {
    t.field("powerBar", &PowerAttackScript::powerBar);
    t.field("bossPower", &PowerAttackScript::bossPower);
    t.field("playerPower", &PowerAttackScript::playerPower);
    t.field("firstKillHint", &PowerAttackScript::firstKillHint);
  });
}
