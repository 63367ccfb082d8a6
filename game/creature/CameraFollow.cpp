#include "game/creature/CameraFollow.hpp"

#include "engine/scene/reflect.hpp"
#include "game/creature/CreatureGrowth.hpp"
#include "game/type_registration.hpp"

void CameraFollow::onStart() {
  // Backed off as far as the creature has grown, so a bigger creature takes the same share of the view.
  if (target) offset = (transform().position() - target->position()) * CreatureGrowth::Stored();
}

void CameraFollow::onAfterUpdate() {
  if (target) transform().setPosition(target->position() + offset);
}

void game::detail::registerCameraFollowTypes(engine::TypeRegistry& registry) {
  engine::registerType<CameraFollow>(registry, "CameraFollow",
                                     [](auto& t) { t.field("target", &CameraFollow::target); });
}
