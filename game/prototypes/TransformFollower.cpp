/*
 * Places an object relative to one target and turns it either towards a second target or like the
 * first. onUpdate only forwards to Refresh, which is public so that other code can apply the pose
 * at once. The position is set before the rotation, because the look direction starts from the new
 * place.
 */
#include "game/prototypes/TransformFollower.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/type_registration.hpp"

// Stands ahead of the registration below because a specialisation must be declared before a use
// that would instantiate it. A new enumerator needs an entry and a larger array size.
template <>
struct engine::EnumNames<FollowerSpace> {
  static constexpr std::array<std::pair<FollowerSpace, const char*>, 2> names{{
      {FollowerSpace::World, "World"},
      {FollowerSpace::Self, "Self"},
  }};
};

void TransformFollower::Refresh() {
  engine::Transform* followed = target.get();
  if (!followed) {
    engine::log::warning("Missing target ref ! (" + sceneObject().describe() + ")");
    return;
  }
  engine::Transform& self = transform();
  // For a target at (10, 0, 0) and an offset of (0, 0, -5), World gives (10, 0, -5) however the
  // target is turned; Self swings the offset round with it.
  self.setPosition(offsetPositionSpace == FollowerSpace::Self ? followed->transformPoint(offsetPosition)
                                                              : followed->position() + offsetPosition);
  if (!lookAt) {
    self.setRotation(followed->rotation());
    return;
  }
  if (engine::Transform* looked = targetLookAt.get()) {
    self.lookAt(looked->position() + offsetRotation);
  } else {
    engine::log::warning("Missing look-at target ref ! (" + sceneObject().describe() + ")");
  }
}

void game::detail::registerTransformFollowerTypes(engine::TypeRegistry& registry) {
  engine::registerType<TransformFollower>(registry, "TransformFollower", [](auto& t) {
    t.field("target", &TransformFollower::target);
    t.field("targetLookAt", &TransformFollower::targetLookAt);
    t.field("offsetPosition", &TransformFollower::offsetPosition);
    t.field("offsetRotation", &TransformFollower::offsetRotation);
    t.field("offsetPositionSpace", &TransformFollower::offsetPositionSpace);
    t.field("lookAt", &TransformFollower::lookAt);
  });
}
