/*
 * Turns a joystick direction into a step along the axes of a path transform. onUpdate checks the
 * references and passes the direction to Move, which filters it, scales each axis by its own speed
 * and applies the step. Move tests the path again because it is public and can be called directly.
 */
#include "game/prototypes/RunnerMovement.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "game/type_registration.hpp"

void RunnerMovement::onUpdate() {
  const engine::ui::Joystick* stick = joystick.get();
  if (!stick || !m_Tpath) {
    if (!reported_) {
      engine::log::error("RunnerMovement on " + sceneObject().describe() + (stick ? ": no path" : ": no joystick"));
    }
    reported_ = true;
    return;
  }
  Move(stick->direction());
}

void RunnerMovement::Move(const engine::Vec2& d) {
  engine::Transform* path = m_Tpath.get();
  if (!path) return;
  float forward = d.y;
  if (!canGoBackward && !lookAtDirection) forward = std::clamp(forward, 0.0f, 1.0f);
  // The dead zone looks at the uncut input: with the forward cut active, (0, -1) passes but gives
  // no movement. The early return leaves the three direction fields at their previous values.
  if (!(std::sqrt(d.x * d.x + d.y * d.y) > joystickMinMagnitude) || !canMove) return;

  m_v3RightDirection = path->right() * (d.x * joystickXSpeed);
  m_v3ForwardDirection = path->forward() * (forward * joystickYSpeed);
  m_v3NextDirection = m_v3RightDirection + m_v3ForwardDirection;
  engine::Transform& self = transform();
  // A frame longer than one second counts as one second, which bounds the jump after a stall.
  self.setPosition(self.position() + m_v3NextDirection * std::clamp(engine::Time::frameTime(), 0.0f, 1.0f));
  if (lookAtDirection) {
    // The factor turns radians into degrees: (0, 1) gives 0 and (1, 0) gives 90. The path's own
    // heading is not added.
    self.setRotation(engine::quaternion::fromEuler(0.0f, std::atan2(d.x, d.y) * 57.29578f, 0.0f));
  }
}

void game::detail::registerRunnerMovementTypes(engine::TypeRegistry& registry) {
  engine::registerType<RunnerMovement>(registry, "RunnerMovement", [](auto& t) {
    t.field("m_Tpath", &RunnerMovement::m_Tpath);
    t.field("joystick", &RunnerMovement::joystick);
    t.field("joystickXSpeed", &RunnerMovement::joystickXSpeed);
    t.field("joystickYSpeed", &RunnerMovement::joystickYSpeed);
    t.field("joystickMinMagnitude", &RunnerMovement::joystickMinMagnitude);
    t.field("canMove", &RunnerMovement::canMove);
    t.field("lookAtDirection", &RunnerMovement::lookAtDirection);
    t.field("canGoBackward", &RunnerMovement::canGoBackward);
  });
}
