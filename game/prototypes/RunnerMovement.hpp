#pragma once
// RunnerMovement: a runner steered by an on-screen joystick (such as VariableJoystick), relative to a path
// transform that gives the forward and right directions. Every frame, with d the joystick's direction:
//   the forward input f = d.y, cut to [0, 1] when neither canGoBackward nor lookAtDirection is set;
//   nothing moves unless |d| > joystickMinMagnitude and canMove;
//   move by (path right x d.x x joystickXSpeed + path forward x f x joystickYSpeed) x frame time cut to [0, 1];
//   with lookAtDirection, turn about world up to the heading atan2(d.x, d.y).
// Without a joystick or a path it logs an error once and stays put.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/joystick.hpp"

class RunnerMovement : public engine::Component {
 public:
  engine::Ref<engine::Transform> m_Tpath;
  engine::Ref<engine::ui::Joystick> joystick;
  float joystickXSpeed = 5.0f;
  float joystickYSpeed = 5.0f;
  float joystickMinMagnitude = 0.1f;
  bool canMove = true;
  bool lookAtDirection = true;
  bool canGoBackward = true;

  // The last move's parts and their sum, per second. [m/s]
  engine::Vec3 m_v3ForwardDirection{0.0f};
  engine::Vec3 m_v3RightDirection{0.0f};
  engine::Vec3 m_v3NextDirection{0.0f};

  // One frame with the given joystick direction (onUpdate reads it from the joystick).
  void Move(const engine::Vec2& direction);
  void onUpdate() override;

 private:
  bool reported_ = false;
};
