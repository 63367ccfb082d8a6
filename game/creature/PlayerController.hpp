#pragma once
// PlayerController: steers the creature's body (the object tagged "CharacterBody") from the pointer drag.
//
// Every frame, while the pointer is held and the drag of InputManager is not zero, the body turns towards the
// drag direction and walks that way over the ground plane at `speed`. Only the drag's direction counts, never its
// length: screen right maps to world +X and screen up to world +Z, whatever the camera does.
//
// Contract:
// - A drag counts as zero when its squared length is below 1e-10; a zero drag, or a drag while the pointer is
//   up (the decaying tail after a release), does nothing at all, not even start the level.
// - The first steering frame sets `isStarted`, which then stays true for the life of the scene; the countdown,
//   the attack routine and the upgrade panel wait for it.
// - The turn is the normalised linear blend towards the look rotation with factor 50 x frame time (clamped to
//   1, so at 0.02 s per frame or slower the body faces the drag at once). The move is horizontal only.
// - The walk is constrained to the navigation mesh: the body walks `speed x frame time` towards the drag over the
//   mesh surface, and where a building or the town's edge is in the way it stops at it and slides along it, keeping
//   kWallClearance beyond the mesh's own agent radius (so the body, not only its centre, stays out of buildings).
//   Its height is kept. Without a mesh under it (none built, or farther than 4 m) it moves freely as before.
// - `speed` (world units per second) is replaced before the first frame by the stored "SpeedUpgrade" when that
//   key exists; PlayerSpeed() raises it by kSpeedStep and stores the result there. Speed 0 still turns.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

class PlayerController : public engine::Component {
 public:
  // What one speed upgrade adds, in world units per second.
  static constexpr float kSpeedStep = 0.25f;
  // Drags whose squared length is below this count as none.
  static constexpr float kZeroDragSquared = 1e-10f;
  // Turn rate: blend factor per second of frame time.
  static constexpr float kTurnRate = 50.0f;
  // Kept between the body and the mesh's boundary, beyond the mesh's agent radius (0.4 m): the body's radius is
  // about 0.7 m. [m]
  static constexpr float kWallClearance = 0.3f;

  // ---- Authored ----
  float speed = 5.0f;

  // ---- State, read by other components ----
  bool isStarted = false;

  // Adds kSpeedStep to speed and stores the new speed under "SpeedUpgrade".
  void PlayerSpeed();

  // The ground direction a drag steers towards: (x, 0, y) of the normalised drag, zero for a (near) zero drag.
  static engine::Vec3 groundDirection(const engine::Vec3& drag);

  void onStart() override;
  void onUpdate() override;
};
