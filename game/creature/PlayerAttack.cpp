/*
 * Runs the creature's hunt as one endless coroutine started in onStart. onCreate finds the leg
 * markers and the controller, and onStart lists the humans and tells them the starting power. Each
 * pass of attackRoutine pairs humans in reach with free legs, starts the strikes as separate
 * routines and raises the power through AddAlienPower, which reports it back to the humans.
 */
#include "game/creature/PlayerAttack.hpp"

#include "engine/math/vector.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/creature/CharacterLegsScript.hpp"
#include "game/creature/PlayerController.hpp"
#include "game/crowd/HumanScript.hpp"
#include "game/type_registration.hpp"

using engine::Ref;
using engine::SceneObject;

void PlayerAttack::onCreate() {
  allLegs.clear();
  for (SceneObject* marker : world().findAllWithTag("LegPos")) allLegs.emplace_back(marker);
  playerCont = world().findObjectOfType<PlayerController>();
  alienPower = kStartPower;
}

void PlayerAttack::onStart() {
  humans.clear();
  for (SceneObject* human : world().findAllWithTag("Human")) humans.emplace_back(human);
  // A second list, because allHumans shrinks as strikes kill while `humans` keeps the full set.
  allHumans = humans;
  // Every human learns the starting power, so those too strong for it show their padlock from the first frame.
  for (const auto& human : allHumans) {
    if (auto* script = human ? human->getComponent<HumanScript>() : nullptr) script->CheckMyPower(alienPower);
  }
  startRoutine(attackRoutine());
}

// Gives nullptr when the marker has fewer than two ancestors or the grandparent carries no leg
// script.
CharacterLegsScript* PlayerAttack::legOf(const SceneObject& marker) {
  const engine::Transform* parent = marker.transform().parent();
  const engine::Transform* grandparent = parent ? parent->parent() : nullptr;
  return grandparent ? grandparent->sceneObject().getComponent<CharacterLegsScript>() : nullptr;
}

bool PlayerAttack::inReach(const SceneObject& human) const {
  return engine::vector::distance(human.transform().position(), transform().position()) < kReach;
}

void PlayerAttack::AddAlienPower() {
  alienPower += kPowerStep;
  // A copy: a human's reaction must not change the list being walked.
  const std::vector<Ref<SceneObject>> hunted = allHumans;
  for (const auto& human : hunted) {
    // A reaction earlier in this walk may have destroyed a human further on, so each Ref is tested
    // when its turn comes.
    if (!human) continue;
    if (auto* script = human->getComponent<HumanScript>()) script->CheckMyPower(alienPower);
  }
}

engine::Routine PlayerAttack::attackRoutine() {
  co_await engine::nextFrame();
  for (;;) {
    // The pass works on its own lists: allHumans can change while the routine is suspended, which
    // would upset a loop over it.
    std::vector<Ref<SceneObject>> inRange;
    for (const auto& human : allHumans) {
      if (!human || !inReach(*human)) continue;
      const auto* script = human->getComponent<HumanScript>();
      if (script && !script->isUnderAttack) inRange.push_back(human);
    }
    // Integer division drops the rest: 5 humans give 5 / 4 = 1 second, 3 give none.
    const float pause = pauseFor(static_cast<int>(inRange.size()));

    std::vector<Ref<CharacterLegsScript>> freeLegs;
    for (const auto& marker : allLegs) {
      if (!marker) continue;
      CharacterLegsScript* leg = legOf(*marker);
      if (leg && leg->isActive && !leg->isLegAttacking) freeLegs.emplace_back(leg);
    }

    if (!inRange.empty() && playerCont && playerCont->isStarted) {
      for (std::size_t place = 0; place < inRange.size(); ++place) {
        const Ref<SceneObject>& human = inRange[place];
        // Tested again because earlier places have each let time pass, in which this human may
        // have died or walked away.
        if (!human || !inReach(*human)) {
          co_await engine::nextFrame();
          continue;
        }
        const auto* script = human->getComponent<HumanScript>();
        if (script && script->humanLevel < alienPower && place < freeLegs.size() && freeLegs[place]) {
          engine::Transform& victim = human->transform();
          // The strike is started, not awaited, so several legs can be out at once while the pass
          // goes on.
          startRoutine(freeLegs[place]->LegAttack(victim.position(), &victim, true));
          AddAlienPower();
        }
        // Also waited when no strike was made: a human too strong, or one without a free leg,
        // still costs 0.25 s.
        co_await engine::waitSeconds(kPlaceWait);
      }
    }
    // Also reached before the creature has started, so the scan repeats at this pace until then.
    // With 5 humans staying in reach, a pass takes 5 * 0.25 + 1 = 2.25 s.
    co_await engine::waitSeconds(pause);
  }
}

void game::detail::registerPlayerAttackTypes(engine::TypeRegistry& registry) {
  engine::registerType<PlayerAttack>(registry, "PlayerAttack",
                                     [](auto& t) { t.field("alienPower", &PlayerAttack::alienPower); });
}
