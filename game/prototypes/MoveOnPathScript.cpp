/*
 * Leads an object round a list of way points. onStart looks the path up by name and jumps to the
 * first aim; onUpdate then moves, turns and advances the index. Both get their way point from
 * currentWayPoint, which checks the path and the index on each call, so the list may change length
 * between frames. The failures share one flag, so only the first of them reaches the log.
 */
#include "game/prototypes/MoveOnPathScript.hpp"

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/world.hpp"
#include "game/type_registration.hpp"

void MoveOnPathScript::reportOnce(const std::string& why) {
  if (!reported_) engine::log::error("MoveOnPathScript on " + sceneObject().describe() + ": " + why);
  reported_ = true;
}

engine::Transform* MoveOnPathScript::currentWayPoint() {
  EditorPathScript* path = PathToFollow.get();
  if (!path) {
    reportOnce("no EditorPathScript on a scene object named \"Path\"");
    return nullptr;
  }
  if (path->path_objs.empty()) {
    reportOnce("the path has no way points");
    return nullptr;
  }
  const int count = static_cast<int>(path->path_objs.size());
  // With 4 way points, an index of 4 or -1 becomes 0. The corrected value is written back, so
  // onUpdate counts on from there.
  if (CurrentWayPointID < 0 || CurrentWayPointID >= count) CurrentWayPointID = 0;
  engine::Transform* point = path->path_objs[static_cast<std::size_t>(CurrentWayPointID)].get();
  if (!point) reportOnce("way point " + std::to_string(CurrentWayPointID) + " is missing");
  return point;
}

void MoveOnPathScript::onStart() {
  engine::SceneObject* found = world().find("Path");
  Path = found;
  // The name is looked up here only; onUpdate does not search again.
  PathToFollow = found ? found->getComponent<EditorPathScript>() : nullptr;
  if (engine::Transform* start = currentWayPoint()) transform().setPosition(start->position());
}

void MoveOnPathScript::onUpdate() {
  if (!isStart) return;
  engine::Transform* wayPoint = currentWayPoint();
  if (!wayPoint) return;
  engine::Transform& self = transform();
  const engine::Vec3 w = wayPoint->position();
  const engine::Vec3 p = self.position();
  const float dt = engine::Time::frameTime();
  // moveTowards does not pass its goal, so a long frame ends on w at the furthest.
  const engine::Vec3 moved = engine::vector::moveTowards(p, w, speed * dt);
  self.setPosition(moved);
  const engine::Vec3 look = w - moved;
  if (look != engine::Vec3(0.0f)) {
    self.setRotation(
        engine::quaternion::slerp(self.rotation(), engine::quaternion::lookRotation(look), dt * rotationSpeed));
  }
  // Measured from p, the position before the move. With reachDistance 1, a step from 1.04 to 0.96
  // away keeps the aim; the next frame switches it.
  if (engine::vector::distance(p, w) <= reachDistance) {
    ++CurrentWayPointID;
    if (CurrentWayPointID >= static_cast<int>(PathToFollow->path_objs.size())) CurrentWayPointID = 0;
  }
}

void game::detail::registerMoveOnPathScriptTypes(engine::TypeRegistry& registry) {
  // The path type is registered together with its follower. PathToFollow and Path are not listed
  // as fields, because onStart fills them.
  engine::registerType<EditorPathScript>(registry, "EditorPathScript",
                                         [](auto& t) { t.field("path_objs", &EditorPathScript::path_objs); });
  engine::registerType<MoveOnPathScript>(registry, "MoveOnPathScript", [](auto& t) {
    t.field("CurrentWayPointID", &MoveOnPathScript::CurrentWayPointID);
    t.field("speed", &MoveOnPathScript::speed);
    t.field("reachDistance", &MoveOnPathScript::reachDistance);
    t.field("rotationSpeed", &MoveOnPathScript::rotationSpeed);
    t.field("isStart", &MoveOnPathScript::isStart);
  });
}
