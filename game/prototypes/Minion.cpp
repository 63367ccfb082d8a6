/*
 * Keeps an object on a curve beside a moving target and answers how far to the side other points
 * lie. onUpdate sets the pose; ItsOutOfTheRoad measures in that pose, so its answer is only as
 * fresh as the last update.
 */
#include "game/prototypes/Minion.hpp"

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/type_registration.hpp"

bool Minion::ItsOutOfTheRoad(const engine::Transform& _target) { return ItsOutOfTheRoad(_target.position()); }

bool Minion::ItsOutOfTheRoad(const engine::Vec3& _position) {
  // Only local x is tested, so height and distance along the road play no part. With the default
  // width 9, x = 9.5 is out and x = -9 is not.
  m_v3RelativePositionFromMinion = transform().inverseTransformPoint(_position);
  return m_v3RelativePositionFromMinion.x > m_fWidthRoad || m_v3RelativePositionFromMinion.x < -m_fWidthRoad;
}

void Minion::onUpdate() {
  engine::SplinePath* road = path.get();
  engine::Transform* shadowed = target.get();
  if (!road || road->empty() || !shadowed) {
    if (!reported_) {
      engine::log::error("Minion on " + sceneObject().describe() +
                         (shadowed ? ": no path, or a path without points" : ": no target"));
    }
    // The flag is not cleared again, so a path or target lost a second time stays silent.
    reported_ = true;
    return;
  }
  const engine::CatmullRomPath& curve = road->path();
  const engine::PathPoint closest = curve.closestPoint(shadowed->position());
  // Uses the distance closestPoint found, so rotation and position belong to the same spot of the
  // curve.
  const engine::Vec3 angles = engine::quaternion::toEuler(curve.rotationAtDistance(closest.distance));
  transform().setPositionAndRotation(closest.position, engine::quaternion::fromEuler(angles.x, angles.y, 0.0f));
}

void game::detail::registerMinionTypes(engine::TypeRegistry& registry) {
  engine::registerType<Minion>(registry, "Minion", [](auto& t) {
    t.field("path", &Minion::path);
    t.field("target", &Minion::target);
    t.field("m_fWidthRoad", &Minion::m_fWidthRoad);
  });
}
