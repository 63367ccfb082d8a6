#pragma once
// KillFeedback: what a kill looks, sounds and feels like. OnKill (called by the strike when its human is killed)
// plays the squelch (eSounds::Squelch) and the light haptic impact through FeedbackCues, and, when the scene has a
// KillFeedback, shows the reward with the framework's tweens:
//   - a splat on the ground where the human stood (`splatPrefab`, popped with BounceFrom0, shrunk away later);
//   - a "+1" (`plusOnePrefab`, a UI text) that rises from the kill's place on screen and fades;
//   - a coin (`coinPrefab`, a UI image) that flies from there to `moneyTarget`; on arrival the coin tick
//     (eSounds::Money) plays and the money counter punches (Bounce);
//   - the loot panel of the human's type punches (Bounce), and the camera shakes (Shaking), harder the longer the
//     run of kills (SoundVariation::KillCombo, which also raises the squelch's pitch);
//   - the creature's body squashes (it stretches when a leg lashes out: OnStrike);
//   - the game stands still for kKillHitStop seconds of real time (engine::Time::holdFor), which delays what
//     follows in game time but changes no count, reward or result.
// The UI pieces are cloned under `hudLayer` (a full-screen object on a screen-overlay canvas, where world space is
// screen pixels). Punches and the shake always start from the rest scale or rotation taken before the first frame,
// so kills in quick succession never leave a counter swollen or the camera tilted.
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"

namespace engine {
class SceneObject;
class Transform;
class Camera;
}  // namespace engine

class KillFeedback : public engine::Component {
 public:
  static constexpr float kCoinFlight = 0.55f;  // seconds from the kill to the counter
  static constexpr float kPunchScale = 1.25f;
  static constexpr float kSplatLife = 2.5f;  // seconds before the splat is gone
  static constexpr float kKillHitStop = 0.065f;
  static constexpr float kShakeDegrees = 1.6f;    // the first kill of a run
  static constexpr float kShakePerCombo = 0.35f;  // more for each kill of a run
  static constexpr float kShakeMostDegrees = 3.4f;

  // ---- Authored ----
  engine::Ref<engine::SceneObject> splatPrefab;
  engine::Ref<engine::SceneObject> plusOnePrefab;
  engine::Ref<engine::SceneObject> coinPrefab;
  engine::Ref<engine::SceneObject> hudLayer;
  engine::Ref<engine::SceneObject> moneyTarget;  // the money counter the coin flies to
  engine::Ref<engine::Camera> viewCamera;        // the town camera: projects the kill and shakes

  // The cue and, when the current world has a KillFeedback, its effects. `humanPosition` in world space;
  // `lootType` picks the loot panel to punch (-1 for none).
  static void OnKill(const engine::Vec3& humanPosition, int lootType);
  // A leg lashes out: the creature's body stretches towards the strike.
  static void OnStrike();
  // The camera's shake for the n-th kill of a run (0 for the first).
  static float shakeDegreesFor(int combo);

  // Screen pixel (y up, origin bottom-left) of a world point through `viewCamera`, for a screen of `screenSize`;
  // nothing when the point is behind the camera.
  bool worldToScreen(const engine::Vec3& point, const engine::Vec2& screenSize, engine::Vec2& pixel) const;

  void onStart() override;

 private:
  void show(const engine::Vec3& humanPosition, int lootType, int combo);
  // Bounces the creature's visible body (the "Mesh" child of the object tagged "CharacterBody") to `factor` times
  // its rest scale and back.
  void deform(const engine::Vec3& factor, float out, float back);
  void punch(engine::Transform& target, engine::Vec3 rest, engine::RoutineHandle& running);
  void coinArrived();

  engine::Vec3 moneyRestScale_{1.0f};
  engine::Quat cameraRest_{};
  engine::RoutineHandle moneyPunch_;
  engine::RoutineHandle cameraShake_;
  engine::Ref<engine::Transform> creatureMesh_;
  engine::Vec3 creatureMeshRest_{1.0f};
  engine::RoutineHandle creatureDeform_;
  std::vector<engine::Vec3> lootRestScales_;
  std::vector<engine::RoutineHandle> lootPunches_;
};
