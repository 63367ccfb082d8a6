/*
 * Measures the camera's offset from its target once at the start, then places the camera at the
 * target plus that offset after each frame's updates.
 */
#include "game/creature/CameraFollow.hpp"

#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

void CameraFollow::onStart() {
  if (target) offset = transform().position() - target->position();
}

void CameraFollow::onAfterUpdate() {
  if (target) transform().setPosition(target->position() + offset);
}

void game::detail::registerCameraFollowTypes(engine::TypeRegistry& registry) {
  engine::registerType<CameraFollow>(registry, "CameraFollow",
                                     [](auto& t) { t.field("target", &CameraFollow::target); });
}
