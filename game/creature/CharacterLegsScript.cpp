/*
 * Moves and draws one leg, and supplies the routines for its strikes and throws. Each frame
 * onUpdate sways the foot target, lays out the chain of points behind it and then decides whether
 * to step. Steps, strikes and throws all work by tweening the same targetDir, and the chain
 * follows wherever it goes. The flags canMoveLeg, isLegAttacking and isThrowing keep checkStep
 * from starting a step during the timed part of another move.
 */
#include "game/creature/CharacterLegsScript.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/quaternion.hpp"
#include "engine/math/random.hpp"
#include "engine/math/scalar.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/world.hpp"
#include "game/core/FeedbackCues.hpp"
#include "game/creature/KillFeedback.hpp"
#include "game/creature/PlayerAttack.hpp"
#include "game/crowd/HumanScript.hpp"
#include "game/crowd/LootScript.hpp"
#include "game/progression/ScoreManager.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"

using engine::Ref;
using engine::Routine;
using engine::Transform;
using engine::Vec3;
using VorlanLibrary::Core::VorlanTools;

namespace {

// Finds the human by object identity and drops its entry. A missing body, human or PlayerAttack,
// or a human no longer listed, leaves the list as it is.
void removeFromHunt(const Ref<engine::SceneObject>& body, const Ref<engine::SceneObject>& human) {
  if (!body || !human) return;
  auto* attack = body->getComponent<PlayerAttack>();
  if (!attack) return;
  auto& hunted = attack->allHumans;
  const auto it = std::find_if(hunted.begin(), hunted.end(), [&](const auto& h) { return h.get() == human.get(); });
  if (it != hunted.end()) hunted.erase(it);
}

// Free functions taking handles by value: the strike runs on another component
// (the attack's), so it must not keep a raw pointer to the leg across its
// waits.
Routine strike(Ref<CharacterLegsScript> leg, Vec3 newPos, Ref<Transform> human, bool isKillable) {
  // Taken now, while the transform is at hand, because the removal at the end needs the object and
  // not its transform.
  const Ref<engine::SceneObject> humanObject = human ? &human->sceneObject() : nullptr;
  const Ref<engine::SceneObject> body = leg->playerBody;
  leg->isLegAttacking = true;
  VorlanTools::Position(*leg->targetDir, newPos, 0.0f);
  FeedbackCues::PlaySound(eSounds::Strike);
  if (human) {
    if (auto* victim = human->sceneObject().getComponent<HumanScript>()) {
      leg->startRoutine(victim->GettingKilled(isKillable));
    }
  }
  co_await engine::waitSeconds(CharacterLegsScript::kStrikeReach);
  // The leg may be destroyed during any wait, so it is checked after each one before it is used
  // again; the human is checked the same way.
  if (!leg) co_return;

  if (isKillable && human) {
    // The delay counts from here, so the human vanishes at 0.2 + 0.7 = 0.9 s, just before the
    // carry that runs from 0.55 to 0.95 s ends.
    VorlanTools::Scale(*human, Vec3(0.0f), 0.0f, CharacterLegsScript::kShrinkDelay);
    const auto* victim = human->sceneObject().getComponent<HumanScript>();
    // The type number is -1 when the object has no HumanScript.
    KillFeedback::OnKill(human->position(), victim ? victim->humanTypeNumber : -1);
  }
  co_await engine::waitSeconds(CharacterLegsScript::kStrikeHold);
  if (!leg) co_return;

  // The carry goes to where the body is now; the body may walk on meanwhile.
  const Vec3 bodyPosition = body->transform().position();
  VorlanTools::Position(*leg->targetDir, bodyPosition, CharacterLegsScript::kCarryTime);
  if (isKillable && human) {
    // Same destination and duration as the foot's tween above, so the human arrives together with
    // the foot.
    VorlanTools::Position(*human, bodyPosition, CharacterLegsScript::kCarryTime);
    if (Transform* legsParent = leg->transform().parent()) {
      if (auto* loot = legsParent->sceneObject().getComponent<LootScript>()) loot->AddLoot(*human);
    }
    if (ScoreManager* score = ScoreManager::Instance()) score->AddMoney(1);
  }
  co_await engine::waitSeconds(CharacterLegsScript::kCarryTime);
  if (!leg) co_return;

  // Cleared before the last wait, so the leg is free while the human stays in the hunted list a
  // little longer.
  leg->isLegAttacking = false;
  co_await engine::waitSeconds(CharacterLegsScript::kReleaseTime);
  // Needs only the two handles saved at the start, so it works without the leg, which is not
  // checked after this wait.
  if (isKillable) removeFromHunt(body, humanObject);
}

Routine throwTowards(Ref<CharacterLegsScript> leg, Ref<Transform> target) {
  leg->isThrowing = true;
  // The target's position is read once, so the foot does not follow a target that moves. The move
  // takes 1 s but the lock ends after 0.1 s, and from then on checkStep may start a step.
  VorlanTools::Position(*leg->targetDir, target->position(), CharacterLegsScript::kThrowMoveTime);
  co_await engine::waitSeconds(CharacterLegsScript::kThrowLock);
  if (leg) leg->isThrowing = false;
}

}  // namespace

Routine CharacterLegsScript::LegAttack(Vec3 newPos, Ref<Transform> human, bool isKillable) {
  return strike(Ref<CharacterLegsScript>(this), newPos, std::move(human), isKillable);
}

Routine CharacterLegsScript::LegThrow(Ref<Transform> target) {
  return throwTowards(Ref<CharacterLegsScript>(this), std::move(target));
}

void CharacterLegsScript::onCreate() {
  Transform* anchorParent = playerBody->transform().child(0);
  engine::SceneObject& anchor =
      world().instantiate(*posToFollowPrefab, targetDir->position(), engine::identityQuat(), anchorParent);
  posToFollow = &anchor;
  const Vec3 scattered = engine::random::insideSphere(kAnchorScatter);
  // Replaces the position given to instantiate. Dropping the height of the random point puts the
  // anchor on the ground plane.
  anchor.transform().setPosition({scattered.x, 0.0f, scattered.z});
}

void CharacterLegsScript::onStart() {
  // A negative lenght becomes 0 here; cast directly to an unsigned size it would turn into a huge
  // count.
  const auto count = static_cast<std::size_t>(std::max(lenght, 0));
  lineRend->setPositionCount(lenght);
  segmentPoses.assign(count, Vec3(0.0f));
  segementV.assign(count, Vec3(0.0f));
  canMoveLeg = true;
}

void CharacterLegsScript::onUpdate() {
  const float swing = wiggleMagnitude * std::sin(engine::Time::gameTime() * wiggleSpeed);
  // Turned before layOutPoints, which reads the foot target's right axis: when wiggleDir is the
  // foot target, this frame's chain already bends with the new angle.
  wiggleDir->setLocalRotation(engine::quaternion::fromEuler(0.0f, 0.0f, swing));
  layOutPoints();
  checkStep();
}

void CharacterLegsScript::layOutPoints() {
  const std::size_t count = segmentPoses.size();
  if (count == 0) return;
  const float frameTime = engine::Time::frameTime();
  const Vec3 spacing = targetDir->right() * targetDist;
  segmentPoses[0] = targetDir->position();
  for (std::size_t i = 1; i < count; ++i) {
    // With the defaults, point 12 gets 0.02 + 12 / 120 = 0.12 s.
    const float smoothTime = smoothSpeed + static_cast<float>(i) / trailSpeed;
    // Each point chases the previous one's position from this same frame, so the loop has to run
    // from the foot upwards. segementV[i] carries the point's velocity from one frame to the next.
    segmentPoses[i] =
        engine::scalar::smoothDamp(segmentPoses[i], segmentPoses[i - 1] + spacing, segementV[i], smoothTime, frameTime);
  }
  // Has to follow the loop, which also moves the last point; this pins it to the root.
  segmentPoses[count - 1] = groundPos->position();
  lineRend->positions = segmentPoses;
}

void CharacterLegsScript::checkStep() {
  const Vec3 anchor = posToFollow->transform().position();
  const float distance = engine::vector::distance(targetDir->position(), anchor);
  // With the default bounds a distance of 1.2 or less never triggers a step and one above 2.0
  // always passes this test; in between, each frame is a new chance. The number is drawn even when
  // the leg is busy, so moving the draw behind the flag checks would change the sequence of random
  // numbers.
  const float threshold = engine::random::range(minRandom, maxRandom);
  if (distance > threshold && canMoveLeg && !isLegAttacking && !isThrowing) {
    // The anchor's height is dropped, so the foot lands at y = 0.
    startRoutine(MoveLeg({anchor.x, 0.0f, anchor.z}));
  }
}

Routine CharacterLegsScript::MoveLeg(Vec3 point) {
  canMoveLeg = false;
  VorlanTools::Position(*targetDir, point, kStepMoveTime);
  // The wait runs alongside the 0.1 s move, so the foot rests for about 0.1 s after landing before
  // another step can begin.
  co_await engine::waitSeconds(kStepRest);
  canMoveLeg = true;
}

void game::detail::registerCharacterLegsScriptTypes(engine::TypeRegistry& registry) {
  engine::registerType<CharacterLegsScript>(registry, "CharacterLegsScript", [](auto& t) {
    t.field("lenght", &CharacterLegsScript::lenght);
    t.field("lineRend", &CharacterLegsScript::lineRend);
    t.field("targetDir", &CharacterLegsScript::targetDir);
    t.field("targetDist", &CharacterLegsScript::targetDist);
    t.field("smoothSpeed", &CharacterLegsScript::smoothSpeed);
    t.field("trailSpeed", &CharacterLegsScript::trailSpeed);
    t.field("wiggleSpeed", &CharacterLegsScript::wiggleSpeed);
    t.field("wiggleMagnitude", &CharacterLegsScript::wiggleMagnitude);
    t.field("wiggleDir", &CharacterLegsScript::wiggleDir);
    t.field("groundPos", &CharacterLegsScript::groundPos);
    t.field("playerBody", &CharacterLegsScript::playerBody);
    t.field("posToFollowPrefab", &CharacterLegsScript::posToFollowPrefab);
    t.field("minRandom", &CharacterLegsScript::minRandom);
    t.field("maxRandom", &CharacterLegsScript::maxRandom);
    t.field("isActive", &CharacterLegsScript::isActive);
  });
}
