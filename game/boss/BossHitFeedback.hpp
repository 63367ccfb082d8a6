#pragma once
// BossHitFeedback: what a weapon landing on the boss, and the boss's defeat, look, sound and feel like.
// OnBossHit plays eSounds::BossHit and the medium haptic impact through FeedbackCues and, when the scene has a
// BossHitFeedback, flashes the boss's body white (ColorMaterial back to its own colour), rocks it back once
// (Shaking about its own X axis: the knock-back, which leaves the walk's position tween alone), punches its scale,
// throws sparks from the hit point (`sparksPrefab`, each child flung outwards) and shakes the health bar
// (ShakingUI). OnBossFall plays eSounds::BossFall and tips the boss over onto its side, across the street where the
// result screen does not hide it (LocalEuler), and the camera shakes hard when it lands; the win's jingle and
// haptics are the fight's (WinSound, Success). OnStomp, the failing boss landing on the creature, plays
// eSounds::Stomp with the heavy haptic impact and shakes the camera as hard.
//
// A hit stands the game still for kHitStop seconds of real time (engine::Time::holdFor): it delays what follows in
// game time and changes no damage or result.
//
// Every effect restarts from the rest value taken at the first hit (colour, rotation, scale), so hits every 0.3 s
// never leave the boss tinted, tilted or swollen.
#include "engine/math/color.hpp"
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"

namespace engine {
class SceneObject;
}  // namespace engine

class BossHitFeedback : public engine::Component {
 public:
  static constexpr float kFallDuration = 0.6f;
  static constexpr float kFallAngle = 84.0f;  // about the boss's own Z: onto its side
  static constexpr float kHitStop = 0.09f;
  static constexpr float kHitShakeDegrees = 0.9f;
  static constexpr float kLandingShakeDegrees = 3.5f;

  // ---- Authored ----
  engine::Ref<engine::SceneObject> sparksPrefab;
  engine::Ref<engine::SceneObject> healthBar;  // the bar that shakes

  // `boss` is the boss's root (child 1 its body); `hitPoint` in world space.
  static void OnBossHit(engine::SceneObject& boss, const engine::Vec3& hitPoint);
  static void OnBossFall(engine::SceneObject& boss);
  static void OnStomp();

 private:
  void hit(engine::SceneObject& boss, const engine::Vec3& hitPoint);
  void fall(engine::SceneObject& boss);
  void takeRest(engine::SceneObject& boss);
  void stopAll();
  // Shakes the camera that is showing the fight, from its rest rotation.
  void shakeCamera(float degrees, int count, float time);

  engine::Ref<engine::SceneObject> restOf_;  // the boss the rest values belong to
  engine::Quat restRotation_{};
  engine::Vec3 restScale_{1.0f};
  engine::Color restColor_{};
  engine::Quat barRest_{};
  engine::RoutineHandle flash_;
  engine::RoutineHandle rock_;
  engine::RoutineHandle squash_;
  engine::RoutineHandle barShake_;
  engine::Ref<engine::SceneObject> camera_;
  engine::Quat cameraRest_{};
  engine::RoutineHandle cameraShake_;
};
