/*
 * Accumulates power units and redraws the bar as a fraction of bossPower.
 */
#include "game/crowd/PowerAttackScript.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/ui/image.hpp"

void PowerAttackScript::IncreasePower() {
  playerPower += 1.0f;
  // With bossPower 10, the third call sets 0.3; playerPower grows even without a bar.
  if (engine::ui::Image* bar = powerBar.get()) bar->setFillAmount(playerPower / bossPower);
}

ENGINE_REGISTER_TYPE(PowerAttackScript, "PowerAttackScript", [](auto& t) {
  t.field("powerBar", &PowerAttackScript::powerBar);
  t.field("bossPower", &PowerAttackScript::bossPower);
  t.field("playerPower", &PowerAttackScript::playerPower);
})
