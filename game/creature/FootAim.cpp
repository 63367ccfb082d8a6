/*
 * Turns the foot about the vertical towards the root after each frame, then adds the wiggle's
 * sway.
 */
#include "game/creature/FootAim.hpp"

#include <cmath>

#include "engine/math/quaternion.hpp"
#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

void FootAim::onAfterUpdate() {
  if (!root) return;
  engine::Vec3 towards = root->position() - transform().position();
  towards.y = 0.0f;
  // With the root straight above there is no horizontal direction, so the last rotation stays.
  if (towards.x * towards.x + towards.z * towards.z < 1e-8f) return;
  // A turn about +Y takes +X onto the horizontal direction (cos t, 0, -sin t).
  const float yaw = std::atan2(-towards.z, towards.x) * 57.29578f;
  const engine::Quat aim = engine::quaternion::fromEuler(0.0f, yaw, 0.0f);
  // Wiggle on the right sways the foot within its aimed frame.
  transform().setRotation(wiggle ? aim * wiggle->localRotation() : aim);
}

void game::detail::registerFootAimTypes(engine::TypeRegistry& registry) {
  engine::registerType<FootAim>(registry, "FootAim", [](auto& t) {
    t.field("root", &FootAim::root);
    t.field("wiggle", &FootAim::wiggle);
  });
}
