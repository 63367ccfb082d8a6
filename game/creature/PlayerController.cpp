#include "game/creature/PlayerController.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/nav/components/navigation.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/InputManager.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/creature/CreatureGrowth.hpp"
#include "game/type_registration.hpp"

using engine::Preferences;

void PlayerController::onStart() {
  if (Preferences::hasKey(PreferenceKeys::SpeedUpgrade)) speed = Preferences::getFloat(PreferenceKeys::SpeedUpgrade);
  // The body looks bigger as the player gets on; the walk, the reach and the hunt keep their numbers.
  if (engine::Transform* mesh = transform().find("Mesh"))
    mesh->setLocalScale(mesh->localScale() * CreatureGrowth::Stored());
}

engine::Vec3 PlayerController::groundDirection(const engine::Vec3& drag) {
  const engine::Vec3 unit = engine::vector::normalize(drag);
  return {unit.x, 0.0f, unit.y};
}

void PlayerController::onUpdate() {
  const InputManager* input = InputManager::Instance();
  if (!input) return;  // only while the application quits
  const engine::Vec3 drag = input->Drag();
  if (engine::vector::sqrMagnitude(drag) < kZeroDragSquared) return;
  if (!input->IsInputDown()) return;
  isStarted = true;

  const engine::Vec3 direction = groundDirection(drag);
  const float frameTime = engine::Time::frameTime();
  engine::Transform& body = transform();
  if (engine::vector::magnitude(direction) > 0.0f) {
    const engine::Quat facing = engine::quaternion::lookRotation(direction);
    body.setRotation(engine::quaternion::lerp(body.rotation(), facing, kTurnRate * frameTime));
  }
  // The walk is the same as in open ground, then kept on the walkable town: blocked by buildings and the town's
  // edge, it slides along them instead of passing through or walking off into the sky.
  const engine::Vec3 from = body.position();
  const engine::Vec3 wanted = from + direction * speed * frameTime;
  engine::Vec3 reached;
  if (engine::Navigation::moveAlongSurface(from, wanted, kWallClearance, reached)) {
    body.setPosition({reached.x, from.y, reached.z});
  } else {
    body.setPosition(wanted);  // no navigation mesh (the arena, or a scene without one): open ground
  }
}

void PlayerController::PlayerSpeed() {
  speed += kSpeedStep;
  Preferences::setFloat(PreferenceKeys::SpeedUpgrade, speed);
}

void game::detail::registerPlayerControllerTypes(engine::TypeRegistry& registry) {
  engine::registerType<PlayerController>(registry, "PlayerController", [](auto& t) {
    t.field("speed", &PlayerController::speed);
    t.field("isStarted", &PlayerController::isStarted);
  });
}
