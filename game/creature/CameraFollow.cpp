/*
 * Measures the camera's offset from the target at start and reapplies it after updates; with no
 * target at start, offset keeps its default.
 */
#include "game/creature/CameraFollow.hpp"

#include "engine/scene/reflect.hpp"

void CameraFollow::onStart() {
  if (target) offset = transform().position() - target->position();
}

void CameraFollow::onAfterUpdate() {
  if (target) transform().setPosition(target->position() + offset);
}

ENGINE_REGISTER_TYPE(CameraFollow, "CameraFollow", [](auto& t) { t.field("target", &CameraFollow::target); })
