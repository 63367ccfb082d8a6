#include "game/crowd/PowerAttackScript.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/ui/image.hpp"
#include "game/type_registration.hpp"

void PowerAttackScript::IncreasePower() {
  playerPower += 1.0f;
  if (engine::ui::Image* bar = powerBar.get()) bar->setFillAmount(playerPower / bossPower);
}

void game::detail::registerPowerAttackScriptTypes(engine::TypeRegistry& registry) {
  engine::registerType<PowerAttackScript>(registry, "PowerAttackScript", [](auto& t) {
    t.field("powerBar", &PowerAttackScript::powerBar);
    t.field("bossPower", &PowerAttackScript::bossPower);
    t.field("playerPower", &PowerAttackScript::playerPower);
  });
}
