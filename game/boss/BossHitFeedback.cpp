/*
 * Plays the boss's hit and fall effects. The static entry points fire the sound, and for a hit the
 * haptic, even when the scene has no feedback component; the visual part runs only on the
 * component found in the current world. Both visual paths go through the same steps: store the
 * rest pose once per boss, stop the running tweens, put the rest pose back, then start new tweens.
 * That order keeps overlapping hits from adding up, and the fall depends on it because the last
 * hit's tweens may still be running when it starts.
 */
#include "game/boss/BossHitFeedback.hpp"

#include <array>

#include "engine/math/quaternion.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/core/FeedbackCues.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/tween/CoroutineInstance.hpp"
#include "game/vorlan/tween/Easing.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using VorlanLibrary::Core::CoroutineInstance;
using VorlanLibrary::Core::VorlanTools;
using VorlanLibrary::Core::EasingTools::Easing;

namespace {

constexpr float kFlashTime = 0.22f;
constexpr float kRockDegrees = -7.0f;
constexpr float kRockTime = 0.26f;
constexpr float kSquash = 1.06f;
constexpr float kBarShakeDegrees = 3.0f;
constexpr float kBarShakeTime = 0.24f;
// The sparks fly for 0.35 s in all; the shrinking and the clean-up below are derived from this
// value.
constexpr float kSparkTime = 0.35f;
constexpr float kSparkReach = 2.6f;
// Fixed directions, so the sparks draw nothing from the shared random generator (seeded runs stay as they were).
constexpr std::array<std::array<float, 3>, 8> kSparkDirections{{{1.0f, 0.6f, 0.2f},
                                                                {-1.0f, 0.5f, 0.3f},
                                                                {0.3f, 1.0f, -0.4f},
                                                                {-0.4f, 0.9f, 0.8f},
                                                                {0.8f, -0.2f, 0.7f},
                                                                {-0.7f, 0.1f, -0.8f},
                                                                {0.1f, 0.4f, 1.0f},
                                                                {0.6f, 0.8f, -0.9f}}};

// Null when the boss has no second child or that child has no MeshRenderer; callers then leave out
// the colour part.
engine::MeshRenderer* bodyRenderer(SceneObject& boss) {
  Transform* body = boss.transform().child(1);
  return body ? body->sceneObject().getComponent<engine::MeshRenderer>() : nullptr;
}

// Searches the world at each call instead of caching, so no stale pointer survives a scene change.
BossHitFeedback* instance() {
  engine::World* world = engine::World::current();
  return world ? world->findObjectOfType<BossHitFeedback>() : nullptr;
}

}  // namespace

void BossHitFeedback::OnBossHit(SceneObject& boss, const Vec3& hitPoint) {
  FeedbackCues::PlaySound(eSounds::BossHit);
  FeedbackCues::PlayHaptic(HapticTypes::MediumImpact);
  if (BossHitFeedback* feedback = instance()) feedback->hit(boss, hitPoint);
}

void BossHitFeedback::OnBossFall(SceneObject& boss) {
  FeedbackCues::PlaySound(eSounds::BossFall);
  if (BossHitFeedback* feedback = instance()) feedback->fall(boss);
}

// Must run before any effect touches the boss: the pose read here is what later hits return to.
// The same boss returns early, because by then it may be tilted or tinted; a different boss
// replaces all the stored values.
void BossHitFeedback::takeRest(SceneObject& boss) {
  if (restOf_.get() == &boss) return;
  restOf_ = &boss;
  restRotation_ = boss.transform().localRotation();
  restScale_ = boss.transform().localScale();
  if (engine::MeshRenderer* body = bodyRenderer(boss)) restColor_ = body->material().color();
  if (SceneObject* bar = healthBar.get()) barRest_ = bar->transform().localRotation();
}

void BossHitFeedback::stopAll() {
  CoroutineInstance::StopOne(flash_);
  CoroutineInstance::StopOne(rock_);
  CoroutineInstance::StopOne(squash_);
  CoroutineInstance::StopOne(barShake_);
}

void BossHitFeedback::hit(SceneObject& boss, const Vec3& hitPoint) {
  takeRest(boss);
  stopAll();
  Transform& root = boss.transform();
  root.setLocalRotation(restRotation_);
  root.setLocalScale(restScale_);
  // The same renderer test as in takeRest, so the flash never fades to a colour that was not read
  // from this body.
  if (Transform* body = root.child(1); body && bodyRenderer(boss)) {
    flash_ =
        VorlanTools::ColorMaterial(*body, engine::Color::white(), restColor_, kFlashTime, 0.0f, Easing::EaseOutQuad);
  }
  rock_ = VorlanTools::Shaking(root, Vec3(1.0f, 0.0f, 0.0f), kRockDegrees, 1, kRockTime, 0.0f, Easing::EaseOutQuad);
  // Ends on the exact rest scale, whatever the peak: a rest scale of 2 goes to 2.12 and back to 2.
  squash_ = VorlanTools::Bounce(root, restScale_ * kSquash, restScale_, 0.06f, 0.12f);
  if (SceneObject* bar = healthBar.get()) {
    bar->transform().setLocalRotation(barRest_);
    barShake_ = VorlanTools::ShakingUI(bar->transform(), kBarShakeDegrees, 3, kBarShakeTime);
  }
  if (SceneObject* prefab = sparksPrefab.get()) {
    SceneObject& sparks = world().instantiate(*prefab, hitPoint, engine::identityQuat());
    Transform& t = sparks.transform();
    for (int i = 0; i < t.childCount(); ++i) {
      Transform* spark = t.child(i);
      // The modulo lets a prefab have more than eight children: the ninth (i = 8) takes direction
      // 0 again.
      const auto& d = kSparkDirections[static_cast<std::size_t>(i) % kSparkDirections.size()];
      VorlanTools::PositionAdd(*spark, Vec3(d[0], d[1], d[2]) * kSparkReach, kSparkTime, 0.0f, std::nullopt,
                               Easing::EaseOutCubic);
      // The two times, 0.21 s and 0.14 s, add up to the 0.35 s of the flight.
      VorlanTools::ScaleTo0(*spark, kSparkTime * 0.6f, kSparkTime * 0.4f);
    }
    // Destroyed 0.05 s after the flight time, at 0.40 s, so the children outlast their tweens.
    world().destroy(&sparks, kSparkTime + 0.05f);
  }
}

// The blow that wins starts hit() just before this, so its flash, rock and punch are stopped and
// undone first; otherwise they would pull against the fall.
void BossHitFeedback::fall(SceneObject& boss) {
  takeRest(boss);
  stopAll();
  Transform& root = boss.transform();
  root.setLocalRotation(restRotation_);
  root.setLocalScale(restScale_);
  if (engine::MeshRenderer* body = bodyRenderer(boss)) body->material().setColor(restColor_);
  if (SceneObject* bar = healthBar.get()) bar->transform().setLocalRotation(barRest_);
  // The fall is tweened in Euler angles from the rest rotation, so it adds 84 degrees about Z to
  // whichever way the boss faces. It shares rock_ with the knock-back, so stopAll() ends either
  // one.
  const Vec3 upright = engine::quaternion::toEuler(restRotation_);
  rock_ = VorlanTools::LocalEuler(root, upright, upright + Vec3(0.0f, 0.0f, kFallAngle), kFallDuration, 0.0f,
                                  Easing::EaseInQuad, [] { FeedbackCues::PlayHaptic(HapticTypes::HeavyImpact); });
}

void game::detail::registerBossHitFeedbackTypes(engine::TypeRegistry& registry) {
  engine::registerType<BossHitFeedback>(registry, "BossHitFeedback", [](auto& t) {
    t.field("sparksPrefab", &BossHitFeedback::sparksPrefab);
    t.field("healthBar", &BossHitFeedback::healthBar);
  });
}
