#pragma once
// Minion: a guide that sticks to a looping road. Every frame it stands on the point of the path closest to its
// target and takes the path's rotation there, keeping pitch and heading with the roll set to 0. A CharacterMovement
// uses it as the frame its sideways range is measured in. Without a path (or with an empty one) or without a target
// it logs an error once and stays put.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/tween/spline_path.hpp"

class Minion : public engine::Component {
 public:
  // The road; it loops at its end (set its closed flag).
  engine::Ref<engine::SplinePath> path;
  // The object to shadow.
  engine::Ref<engine::Transform> target;
  // Half width of the road. [m]
  float m_fWidthRoad = 9.0f;
  // The position last tested by ItsOutOfTheRoad, in the guide's space.
  engine::Vec3 m_v3RelativePositionFromMinion{0.0f};

  // Whether the position (of the target, or the one given) lies beyond +-m_fWidthRoad sideways in the guide's
  // space; exactly on the edge is on the road.
  bool ItsOutOfTheRoad(const engine::Transform& _target);
  bool ItsOutOfTheRoad(const engine::Vec3& _position);

  void onUpdate() override;

 private:
  bool reported_ = false;
};
