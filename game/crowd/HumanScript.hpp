#pragma once
// HumanScript: one human of the crowd. It wanders between random points of the navigation mesh, flees when the
// creature's body comes closer than 12, calms down once the body is 16 or more away, and when a leg strikes it
// stops, plays "Carried" and fades its body to opaque black. A struck human is never destroyed: the leg carries
// it and shrinks it away.
//
// Before its first frame its type (set by HumanManager right after the clone) fixes its looks:
//   level = type; local scale x (1 + type / 7.5); weapon shown: `bodyWeapon` for type 3, else child `type` of
//   `weapons`; body look `testmat1`, or `testmat3` for type 1 and up; type 1 wears helmet 0, type 2 helmet 1 and
//   walks with "WalkRifle". Then it heads for a first wander point.
//
// Wander point: a random point inside the ball of `wanderRadius` around the human, moved to the nearest point of
// the mesh within `wanderRadius`. A miss yields the query's miss value (+inf, +inf, +inf), which the agent refuses
// as a destination, so the human keeps its previous course.
//
// Once struck, the human heads nowhere, its agent is stopped and then disabled, so that the leg's carry can move
// the human through its transform (an enabled agent writes its own pose to the transform every frame).
//
// A human template needs: tag "Human"; a NavMeshAgent and an Animator (states "Walk", "WalkRifle", "Run",
// "Carried") on the root; a SkinnedMeshRenderer on child 1 (the body); `weapons` with one inactive child per type
// below 3; an inactive `bodyWeapon`; two inactive helmets.
#include <string>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "game/crowd/BodyMaterial.hpp"

namespace engine {
class MeshRenderer;
class SceneObject;
class Transform;
class NavMeshAgent;
namespace anim {
class Animator;
}
}  // namespace engine

class HumanScript : public engine::Component {
 public:
  static constexpr float kFleeDistance = 12.0f;  // flees when the body is strictly closer
  static constexpr float kCalmDistance = 16.0f;  // calms down at this distance or more
  static constexpr float kFleeReach = 10.0f;     // the flight aims this far away from the body
  static constexpr float kFleeSpeed = 0.8f;
  static constexpr float kCalmSpeed = 1.0f;
  static constexpr float kArrivedDistance = 0.5f;  // closer than this to the end of its path: a new wander point
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kFlashSeconds = 0.15f;  // the white flash of the strike, at the start of the fade

  // Set by a leg's killing strike; never cleared.
  bool isUnderAttack = false;
  // The `killed` argument of the last strike.
  bool isKilled = false;
  float wanderRadius = 10.0f;  // [m]
  int humanTypeNumber = 0;
  engine::Ref<engine::SceneObject> weapons;
  engine::Ref<engine::SceneObject> bodyWeapon;
  BodyMaterial testmat1;                                 // normal look, and the look of a human the creature can kill
  BodyMaterial testmat3;                                 // look of a type >= 1 human the creature cannot kill yet
  std::vector<engine::Ref<engine::SceneObject>> helmet;  // entry 0 for type 1, entry 1 for type 2
  // Equal to the type number; the creature can kill the human once its alien power is strictly above it.
  float humanLevel = 0.0f;
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  // Optional: shown over the human while the power last told by CheckMyPower does not allow the kill (level >=
  // power), hidden once it does or the human is struck. The creature tells its power before the first frame.
  engine::Ref<engine::SceneObject> padlock;
  // Where the human heads; handed to the agent at every physics step while it is not struck.
  engine::Vec3 destination{0.0f};
  engine::Ref<engine::Transform> player;
  bool isRuning = false;
  std::string animationName = "Walk";

  // Returns the kill routine, not started (the striking leg starts it on its own component). With killed false it
  // only records isKilled; otherwise it marks the human struck, plays "Carried" and fades the body material's
  // colour to opaque black over kFadeSeconds, one step per frame at the end of the frame; over the first
  // kFlashSeconds a white flash fades out of it.
  engine::Routine GettingKilled(bool killed);
  // Shows the killable look (`testmat1`) and hides the padlock once `alienPower` is strictly above this human's
  // level.
  void CheckMyPower(float alienPower);

  void onStart() override;
  void onUpdate() override;
  void onPhysicsStep() override;

  // The body renderer: the SkinnedMeshRenderer on child 1 (nullptr, reported, if the template lacks it).
  engine::MeshRenderer* bodyRenderer() const;

 private:
  void applyLooks();
  void showPadlock();
  engine::Vec3 newWanderPoint() const;
  void play(const std::string& state);

  engine::Ref<engine::anim::Animator> animator_;
  float knownPower_ = -1.0f;  // the last power CheckMyPower was told; negative before the first
};
