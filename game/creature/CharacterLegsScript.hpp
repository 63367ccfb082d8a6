#pragma once
// CharacterLegsScript: one procedural leg of the creature, drawn as a line from its foot to its root.
//
// Every frame, in this order:
//   1. wiggle: `wiggleDir` turns about its local Z by wiggleMagnitude x sin(game time x wiggleSpeed) degrees;
//   2. point 0 (the foot end) = the foot target `targetDir`;
//   3. each next point trails (critically damped smoothing, no speed limit) towards the previous point plus the
//      foot target's right axis x `targetDist`, with smoothing time smoothSpeed + i / trailSpeed: the farther from
//      the foot, the slower it follows;
//   4. the last point (the root end) = `groundPos`, whatever step 3 computed for it;
//   5. the points go to the line renderer;
//   6. step check: when the foot target lies farther than a threshold drawn afresh in [minRandom, maxRandom] from
//      its step anchor (strictly farther), and the leg is idle, the foot steps onto the anchor's ground point.
//
// A leg is idle, stepping (`canMoveLeg` clear for 0.2 s, the move itself takes 0.1 s), striking
// (`isLegAttacking`, 0.95 s) or throwing (`isThrowing`, 0.1 s). Steps start only from idle; a strike may start
// during a step, and then both moves write the foot target until the step's move ends.
//
// Strike timetable (LegAttack), seconds of game time from its start:
//   0     isLegAttacking; the foot jumps onto the strike point; the human's kill routine starts on this leg.
//   0.2   killing strike: the human shrinks to nothing at 0.9 s (a scale tween with a 0.7 s delay).
//   0.55  the foot (and a killed human) travel over 0.4 s to where the body is now; a kill counts its loot on the
//         leg parent's LootScript and one money.
//   0.95  isLegAttacking clears: the leg may step and be chosen again.
//   1.35  a killed human leaves PlayerAttack::allHumans of the body.
// A strike that does not kill only moves the foot: no shrink, no carry, no loot, no money, no removal.
//
// Scene set-up: the leg object is tagged "Leg" and carries the line renderer; its parent carries the LootScript;
// its grandchild (first child of its first child) is the marker tagged "LegPos" by which the attack finds it.
// `playerBody`'s first child is the parent of the step anchor cloned from `posToFollowPrefab` on creation; the
// anchor starts at a random ground point within 2 of the world origin and then rides along with the body. The
// foot target should not ride with the body (tweens place it in world space); the wiggle transform may be the
// foot target itself, which makes the chain's direction sway. Nothing here checks the set-up: every reference
// must be set, `lenght` at least 2 and `trailSpeed` positive.
//
// Routines returned by LegAttack and LegThrow hold the leg through a weak handle: they end quietly if the leg is
// destroyed, and skip whatever touches a human that is gone.
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {
class LineRenderer;
}

class CharacterLegsScript : public engine::Component {
 public:
  // Strike timetable (see above), in seconds.
  static constexpr float kStrikeReach = 0.2f;  // from the hit to the shrink set-up
  static constexpr float kStrikeHold = 0.35f;  // then until the carry starts
  static constexpr float kCarryTime = 0.4f;    // the carry; isLegAttacking clears when it ends
  static constexpr float kReleaseTime = 0.4f;  // then until the human leaves allHumans
  static constexpr float kShrinkDelay = 0.7f;  // after the shrink set-up
  static constexpr float kStepMoveTime = 0.1f;
  static constexpr float kStepRest = 0.2f;
  static constexpr float kThrowMoveTime = 1.0f;
  static constexpr float kThrowLock = 0.1f;
  // Radius of the ball around the world origin in which a new step anchor is placed.
  static constexpr float kAnchorScatter = 2.0f;

  // ---- Authored (defaults give a supple tentacle of 20 points, about 2.9 units long) ----
  int lenght = 20;                                     // points of the line, at least 2
  engine::Ref<engine::LineRenderer> lineRend;          // draws the leg
  engine::Ref<engine::Transform> targetDir;            // the foot target
  float targetDist = 0.15f;                            // spacing of the points along the foot target's right axis
  float smoothSpeed = 0.02f;                           // base smoothing time of the chain, seconds
  float trailSpeed = 120.0f;                           // point i adds i / trailSpeed seconds of smoothing
  float wiggleSpeed = 4.0f;                            // radians of the wiggle's sine per second of game time
  float wiggleMagnitude = 20.0f;                       // wiggle amplitude, degrees
  engine::Ref<engine::Transform> wiggleDir;            // turns about its local Z
  engine::Ref<engine::Transform> groundPos;            // the root end
  engine::Ref<engine::SceneObject> playerBody;         // the body; its first child parents the anchor
  engine::Ref<engine::SceneObject> posToFollowPrefab;  // template of the step anchor
  float minRandom = 1.2f;                              // step distance threshold bounds, world units
  float maxRandom = 2.0f;
  bool isActive = false;  // set by LegsManager when the leg is in use

  // ---- State ----
  std::vector<engine::Vec3> segmentPoses;        // world space; 0 the foot end, last the root end
  std::vector<engine::Vec3> segementV;           // smoothing velocities, one per point
  engine::Ref<engine::SceneObject> posToFollow;  // the step anchor
  bool isLegAttacking = false;
  bool isThrowing = false;
  bool canMoveLeg = false;

  // A new strike routine, not started: the caller starts it on a component of its choice. newPos is the strike
  // point in world space, human the struck human's transform.
  engine::Routine LegAttack(engine::Vec3 newPos, engine::Ref<engine::Transform> human, bool isKillable);
  // A new throw routine towards the target's world position, not started.
  engine::Routine LegThrow(engine::Ref<engine::Transform> target);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  // The step: foot to `point` over kStepMoveTime, then no step until kStepRest has passed.
  engine::Routine MoveLeg(engine::Vec3 point);
  void layOutPoints();
  void checkStep();
};
