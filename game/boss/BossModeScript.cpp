/*
 * Runs the boss fight from loading the saved progress to the win or fail screen. Start-up picks a
 * boss and its material; StartBossMode then switches the scene to the arena and SetupWeapons turns
 * the loot counts into weapon objects. A tap starts AttackTheBoss, which throws the weapons one by
 * one while the boss walks towards the creature. Each throw runs its own flight and damage
 * routines. The fight ends once, through winSequence or LevelFailed, and isFightOver() is what
 * keeps late hits, throws and the walk's end from deciding it again.
 */
#include "game/boss/BossModeScript.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/data/layers.hpp"
#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/path_move.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"
#include "game/boss/BossHitFeedback.hpp"
#include "game/boss/ResultReveal.hpp"
#include "game/core/FeedbackCues.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/MusicLoop.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/creature/PlayerController.hpp"
#include "game/crowd/HumanManager.hpp"
#include "game/crowd/LootScript.hpp"
#include "game/crowd/PowerAttackScript.hpp"
#include "game/progression/ScoreManager.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/tween/CoroutineInstance.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"

using engine::Preferences;
using engine::Ref;
using engine::Routine;

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using VorlanLibrary::Core::CoroutineInstance;
using VorlanLibrary::Core::VorlanTools;

namespace {

// For the log only. 156.25 gives "156.25"; a value too long for the buffer is cut off by snprintf,
// not written past its end.
std::string twoDecimals(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

constexpr float kWeaponScaleUp = 1.3f;
constexpr float kWeaponPopDuration = 1.0f;
constexpr float kWeaponMass = 100.0f;
// Weapons appear one unit below the creature's position and rise to about four above it, so they
// seem to burst out of it.
const Vec3 kWeaponSpawnOffset{0.0f, -1.0f, 0.0f};
const Vec3 kWeaponPopOffset{0.0f, 4.0f, 0.0f};
const Vec3 kBloodOffset{0.0f, -2.0f, 0.0f};
constexpr float kJumpDuration = 2.0f;
constexpr float kLineReturn = 0.4f;
// After the line has reached the weapon it lives about 0.75 s more: five follow steps of 0.05 s, a
// hold of 0.1 s and a return of 0.4 s.
constexpr float kLineFollow = 0.2f;
constexpr float kLineFollowStep = 0.05f;
constexpr float kLineHold = 0.1f;
constexpr int kFlightResolution = 10;

engine::anim::Animator* animatorOf(const Ref<SceneObject>& object) {
  SceneObject* o = object.get();
  return o ? o->getComponentInChildren<engine::anim::Animator>(true) : nullptr;
}

// An unset or destroyed reference is skipped, so optional scene objects need no test at the call
// sites.
void setActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->setActive(active);
}

// The line routines write points 0 and 1, so both must exist before the first setPosition.
void ensureTwoPoints(engine::LineRenderer& line) {
  if (line.positionCount() < 2) line.setPositionCount(2);
}

}  // namespace

// Returns the LootScript's own list, not a copy, so a change made there during the fight is seen
// by the next throw. Before SetupWeapons sets countsShared_, or with no LootScript, callers get
// this object's noCounts_ instead.
std::vector<int>& BossModeScript::numberOfloot() {
  if (countsShared_) {
    if (LootScript* counters = lootScript.get()) return counters->numberForLoot;
  }
  return noCounts_;
}

Vec3 BossModeScript::playerPosition() const { return player->transform().position(); }

// ---- Set-up -------------------------------------------------------------------------------------------------

void BossModeScript::onCreate() {
  // Both may be missing. Without a HumanManager there are no loot types to place, and without a
  // LootScript the counts come from noCounts_.
  lootScript = world().findObjectOfType<LootScript>();
  humanManager = world().findObjectOfType<HumanManager>();
}

// The saved values must be read before the choosers run, since these depend on lvl and the last
// indices, and before weaponsNeeded(), which uses the health and the multiplier. Missing health
// and level are written back at once, so later starts find the keys.
void BossModeScript::onStart() {
  damageMultiplier =
      Preferences::hasKey(PreferenceKeys::PowerUpgrade) ? Preferences::getFloat(PreferenceKeys::PowerUpgrade) : 1.0f;
  playerStartPos = playerPosition();
  if (Preferences::hasKey(PreferenceKeys::BossHealth)) {
    bossTotaltHealh = Preferences::getFloat(PreferenceKeys::BossHealth);
  } else {
    bossTotaltHealh = kDefaultBossHealth;
    Preferences::setFloat(PreferenceKeys::BossHealth, bossTotaltHealh);
  }
  bossCurrentHealh = bossTotaltHealh;
  if (Preferences::hasKey(PreferenceKeys::Lvl)) {
    lvl = Preferences::getInt(PreferenceKeys::Lvl);
  } else {
    lvl = 1;
    Preferences::setInt(PreferenceKeys::Lvl, lvl);
  }
  if (Preferences::hasKey(PreferenceKeys::LastBoss)) {
    lastBossNumber = Preferences::getInt(PreferenceKeys::LastBoss);
    // Read under the LastBoss test without one of its own: the two choosers below run in the same
    // start and save both keys.
    lastMaterialNumb = Preferences::getInt(PreferenceKeys::LastMat);
  } else {
    // -1 matches no index, so a first draw is free to take any entry.
    lastBossNumber = -1;
    lastMaterialNumb = -1;
  }

  const int bossIndex = ChooseCurrentBoss();
  // An index outside the list, such as 0 with an empty list, leaves the boss that was authored in
  // the scene.
  if (bossIndex < static_cast<int>(allBoss.size())) boss = allBoss[static_cast<std::size_t>(bossIndex)];
  const int matIndex = ChooseCurrentMat();
  Transform* body = boss ? boss->transform().child(1) : nullptr;
  auto* renderer = body ? body->sceneObject().getComponent<engine::SkinnedMeshRenderer>() : nullptr;
  if (!renderer) {
    engine::log::error("BossModeScript: the boss has no SkinnedMeshRenderer on its child 1");
  } else if (matIndex < static_cast<int>(allMats.size())) {
    allMats[static_cast<std::size_t>(matIndex)].applyTo(*renderer);
  }
  engine::log::info("Boss fight: level " + std::to_string(lvl) + " is being played");
  readProgress_ = true;
  // The power bar tells the player how ready the gathered weapons are for this boss.
  if (SceneObject* creatureBody = world().findWithTag("CharacterBody")) {
    if (auto* power = creatureBody->getComponent<PowerAttackScript>())
      power->bossPower = static_cast<float>(weaponsNeeded());
  }
}

// Level 1 always gets index 0. From level 2 on, a draw is repeated until it differs from the last
// index. With three entries and last = 0 the result is 1 or 2. The cases of no entry and one entry
// must return before the loop, which could not end with a single entry equal to last.
int BossModeScript::chooseIndex(int count, int last, const char* what) const {
  if (lvl < 2) return 0;
  if (count < 1) {
    engine::log::error(std::string("BossModeScript: no ") + what + " to choose from");
    return 0;
  }
  if (count == 1) {
    // No other index exists: the only one is shown again rather than drawing for ever.
    engine::log::warning(std::string("BossModeScript: only one ") + what + ", it repeats");
    return 0;
  }
  int choice = last;
  while (choice == last) choice = engine::random::range(0, count);
  return choice;
}

// The choice is saved when the fight is set up, not when it is won. Level 1 saves index 0, so
// level 2 cannot show that boss again if there are others; replaying a lost level from 2 upwards
// draws a different boss too.
int BossModeScript::ChooseCurrentBoss() {
  const int choice = chooseIndex(static_cast<int>(allBoss.size()), lastBossNumber, "boss");
  if (lvl >= 2) lastBossNumber = choice;
  currentBossNumber = choice;
  Preferences::setInt(PreferenceKeys::LastBoss, choice);
  return choice;
}

// Drawn separately from the boss, so a material may come with any boss, but it also does not
// repeat twice running when there is a choice.
int BossModeScript::ChooseCurrentMat() {
  const int choice = chooseIndex(static_cast<int>(allMats.size()), lastMaterialNumb, "boss material");
  if (lvl >= 2) lastMaterialNumb = choice;
  currentMatNumber = choice;
  Preferences::setInt(PreferenceKeys::LastMat, choice);
  return choice;
}

// Used on entering the arena and at both endings; SetupWeapons shows the counters again in
// between.
void BossModeScript::hideLootCounters() {
  if (!lootScript) return;
  for (const Ref<SceneObject>& slot : lootScript->lootUI) setActive(slot, false);
}

// Stops the creature and shows the time-up notice, waits, then changes to the arena in one go. The
// creature goes back to playerStartPos because the weapons, the lines and the boss's walk all take
// their positions from it.
Routine BossModeScript::StartBossMode() {
  hideLootCounters();
  if (auto* controller = player->getComponent<PlayerController>()) controller->speed = 0.0f;
  setActive(timeUp, true);
  FeedbackCues::PlaySound(eSounds::TimeUp);
  co_await engine::waitSeconds(kArenaDelay);

  MusicLoop::UseArenaMusic();

  setActive(powerBar, false);
  setActive(cam1, false);
  setActive(cam2, true);
  setActive(joyStick, false);
  player->transform().setPosition(playerStartPos);
  setActive(boss, true);
  // Cleared first, so a second run would not list the aiming points twice. The points are gathered
  // after the boss has been switched on.
  bossPoints.clear();
  for (SceneObject* point : world().findAllWithTag("BossPoints")) bossPoints.emplace_back(point);
  // Hiding the countdown can stop this routine when the countdown hosts it; nothing below waits, so the
  // switch still completes, and the placing runs on this component.
  setActive(timer, false);
  setActive(humans, false);
  setActive(transition, true);
  // The walls must stand before SetupWeapons lets the weapons fall, and keepWeaponsInArena() takes
  // its limits from them.
  setActive(lootWalls, true);
  startRoutine(SetupWeapons());
}

// Makes one object per gathered weapon, in order of loot type, so loot1 holds all of type 0 before
// type 1 and so on; the throws follow that order. The tap button comes last, once the weapons have
// been fixed in place.
Routine BossModeScript::SetupWeapons() {
  const int types = humanManager ? humanManager->maxHumanType : 0;
  countsShared_ = static_cast<bool>(lootScript);
  co_await engine::waitSeconds(kPlacingDelay);

  const int defaultLayer = std::max(0, engine::layers::nameToLayer("Default"));
  for (int t = 0; t < types; ++t) {
    const std::vector<int>& counts = numberOfloot();
    // A type beyond the end of the counts list counts as none gathered.
    const int count = t < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(t)] : 0;
    // A missing template matters only when weapons of that type were gathered. That type is then
    // skipped whole, and numberOfWeapons does not include it.
    if (count > 0 && (t >= static_cast<int>(loot.size()) || !loot[static_cast<std::size_t>(t)])) {
      engine::log::error("BossModeScript: no weapon template for loot type " + std::to_string(t));
      continue;
    }
    for (int n = 0; n < count; ++n) {
      ++numberOfWeapons;
      SceneObject& weapon =
          world().instantiate(*loot[static_cast<std::size_t>(t)], playerPosition() + kWeaponSpawnOffset,
                              engine::identityQuat(), &transform());
      // The clones' bodies are made at the next physics step from these fields, so setting them is enough;
      // setKinematic would take in every pending body at once, for each clone.
      auto* body = weapon.getComponent<engine::Rigidbody>();
      if (body) body->isKinematic = true;
      Transform& placed = weapon.transform();
      // The template's scale has to be read before it is set to zero for the pop-up; a scale of
      // 0.5 grows to 0.65.
      const Vec3 fullScale = placed.localScale() * kWeaponScaleUp;
      placed.setLocalScale(Vec3(0.0f));
      VorlanTools::Scale(placed, fullScale, kWeaponPopDuration);
      // The random offset within a unit sphere spreads the weapons, which otherwise would all rise
      // to the same point.
      VorlanTools::Position(placed, playerPosition() + engine::random::insideUnitSphere() + kWeaponPopOffset,
                            kWeaponPopDuration);
      weapon.setLayer(defaultLayer);
      if (body) body->mass = kWeaponMass;
      // Only a clone whose tag contains "Loot" is put in the list that is thrown, so a template
      // needs such a tag. numberOfWeapons counts the clone either way.
      if (weapon.tag().find("Loot") != std::string::npos) loot1.emplace_back(&placed);
    }
  }
  // Gravity takes them while their pop-up move still runs, so they tumble into the walls.
  for (const Ref<Transform>& placed : loot1) {
    if (auto* body = placed ? placed->sceneObject().getComponent<engine::Rigidbody>() : nullptr) {
      body->isKinematic = false;
    }
  }
  co_await engine::waitSeconds(kPlacingDelay);
  keepWeaponsInArena();

  setActive(clickButton, true);
  setActive(bossBar, true);
  setActive(tapToAttack, true);
  if (lootScript) {
    // The number of types and the number of counter slots are set in different places, so the
    // smaller one limits the loop.
    const int shown = std::min(types, static_cast<int>(lootScript->lootUI.size()));
    for (int i = 0; i < shown; ++i) setActive(lootScript->lootUI[static_cast<std::size_t>(i)], true);
  }
}

// Counts the hits of base damage 1, times the multiplier, that bring the bar down to the winning
// fill. With health 10 and multiplier 1.5, six hits leave 1 (fill 0.1) and the seventh goes below
// zero, which is clamped to 0, so the answer is 7. The floor of 0.01 keeps each hit above zero,
// and kMaxWeaponsNeeded bounds the loop for very high health.
int BossModeScript::weaponsNeeded() const {
  // The damage routine's own arithmetic, in single precision: a fill of exactly 0.05f does not win.
  const float damage = std::max(damageMultiplier, 0.01f);
  float health = bossTotaltHealh;
  int weapons = 0;
  while (weapons < kMaxWeaponsNeeded) {
    ++weapons;
    health -= damage;
    if (static_cast<double>(std::clamp(health / bossTotaltHealh, 0.0f, 1.0f)) <= kWinFill) break;
  }
  return weapons;
}

// The order of the tests matters: no weapons at all comes first, at any level, then the level 1
// case, and only then the comparison with weaponsNeeded(). The last line is reached when enough
// weapons were gathered and the fight was still lost.
std::string BossModeScript::whatWouldHelp() const {
  if (numberOfWeapons == 0) return "Kill humans to gather weapons for the boss";
  // On the first level the weapons share the boss's health out: only a fight too long for the walk loses.
  if (lvl < 2) return "Try again: the boss arrived first";
  if (numberOfWeapons < weaponsNeeded()) return "Kill more humans to fill BOSS POWER";
  return "Upgrade POWER to hit the boss harder";
}

// Called once the weapons have tumbled for a while. Each one is moved back inside the walls and
// made kinematic. Without wall objects there are no limits to use, so the weapons stay loose until
// their throw makes them kinematic.
void BossModeScript::keepWeaponsInArena() {
  SceneObject* walls = lootWalls.get();
  if (!walls || walls->transform().childCount() == 0) return;
  // The walls' inner faces, from where the wall objects stand, less a margin for the weapon's own size.
  Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (int i = 0; i < walls->transform().childCount(); ++i) {
    const Vec3 p = walls->transform().child(i)->position();
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  constexpr float kMargin = 0.6f;
  for (const Ref<Transform>& placed : loot1) {
    Transform* weapon = placed.get();
    if (!weapon) continue;
    Vec3 p = weapon->position();
    // Walls at x = -5 and 5 give a range of -4.4 to 4.4. If the walls are closer than 1.2, the
    // upper limit is raised to the lower one, because std::clamp requires low <= high.
    p.x = std::clamp(p.x, low.x + kMargin, std::max(low.x + kMargin, high.x - kMargin));
    p.z = std::clamp(p.z, low.z + kMargin, std::max(low.z + kMargin, high.z - kMargin));
    // Lifts a weapon that has sunk below 0.2; higher ones keep their height.
    p.y = std::max(p.y, 0.2f);
    // Still from here on: the walls go at the tap, and a weapon must not roll away before it is thrown.
    if (auto* body = weapon->sceneObject().getComponent<engine::Rigidbody>()) body->setKinematic(true);
    weapon->setPosition(p);
  }
}

// Started by both endings. It hides only the weapons that were not thrown, since DisableLoot hides
// each thrown one at the end of its flight.
Routine BossModeScript::ClearLeftovers() {
  // Weapons in the air land (and hide themselves) first.
  co_await engine::waitSeconds(kFlightDuration + 0.5f);
  for (const Ref<Transform>& placed : loot1) {
    Transform* weapon = placed.get();
    if (!weapon || !weapon->sceneObject().activeSelf()) continue;
    // A thrown weapon has its first child switched on; the others were never thrown.
    Transform* inFlight = weapon->child(0);
    if (inFlight && inFlight->sceneObject().activeSelf()) continue;
    weapon->sceneObject().setActive(false);
  }
}

void BossModeScript::ClickToStartTheFight() {
  // The tap area is hidden with the prompt, and the flag covers a tap that still reaches it in the same frame:
  // a second attack routine would throw every weapon twice.
  if (fightStarted_) return;
  fightStarted_ = true;
  setActive(lootWalls, false);
  startRoutine(AttackTheBoss());
  setActive(tapToAttack, false);
  setActive(clickButton, false);
}

// ---- The fight ----------------------------------------------------------------------------------------------

Routine BossModeScript::AttackTheBoss() {
  // StartFight and the first throw come after this wait, not inside the tap's own call.
  co_await engine::waitSeconds(0.0f);
  StartFight();
  for (std::size_t i = 0; i < loot1.size(); ++i) {
    // Once the fight is decided the remaining weapons are passed over, one interval each, without
    // a line or a throw.
    if (isFightOver()) {
      co_await engine::waitSeconds(kThrowInterval);
      continue;
    }
    if (SceneObject* prefab = linePrefab.get()) {
      auto* line = world().instantiate(*prefab).getComponent<engine::LineRenderer>();
      if (line) {
        // The line's tip takes kGrabDelay to reach the weapon, the same time as the wait below, so
        // the weapon leaves when the line touches it.
        startRoutine(LineSetUp(line, loot1[i]));
      } else {
        engine::log::error("BossModeScript: the line template has no LineRenderer");
      }
    }
    co_await engine::waitSeconds(kGrabDelay);

    // Read only after the wait, because the weapon may have been destroyed in the meantime.
    Transform* weapon = loot1[i].get();
    if (!weapon) {
      engine::log::warning("BossModeScript: weapon " + std::to_string(i) + " is gone before its throw");
      co_await engine::waitSeconds(kThrowInterval);
      continue;
    }
    // Besides its look, this child is the mark by which ClearLeftovers tells a thrown weapon from
    // one left lying.
    if (Transform* inFlight = weapon->child(0)) inFlight->sceneObject().setActive(true);
    // Without this, physics would move the weapon against the path tween; it matters where
    // keepWeaponsInArena() had no walls to work with.
    if (auto* body = weapon->sceneObject().getComponent<engine::Rigidbody>()) body->setKinematic(true);
    if (bossPoints.empty()) {
      engine::log::error("BossModeScript: no object tagged \"BossPoints\" to aim at");
      co_await engine::waitSeconds(kThrowInterval);
      continue;
    }
    const int r = engine::random::range(0, static_cast<int>(bossPoints.size()));
    SceneObject* point = bossPoints[static_cast<std::size_t>(r)].get();
    // An aiming point destroyed since it was gathered is replaced by the boss's own position.
    const Vec3 p = point ? point->transform().position() : boss->transform().position();
    startRoutine(DisableLoot(&weapon->sceneObject(), p));
    // The base damage is fixed at the throw and is the loot type index plus one: index 2 gives 3,
    // and with a multiplier of 1.5 the hit takes 4.5. The routine waits kFlightDuration, so the
    // bar drops about when the weapon arrives.
    startRoutine(BossHealth(static_cast<float>(numberChecker + 1)));
    weapon->lookAt(p);
    co_await engine::waitSeconds(kThrowInterval);
  }
  // The last damage routine began a throw interval earlier, so it has finished before the result
  // is judged here. With no weapons at all the loop is skipped and the fight is lost after this
  // wait.
  co_await engine::waitSeconds(kFlightDuration);
  if (!isFightOver()) LevelFailed();
}

// The boss walks along z only, to the creature's depth, keeping its own x and y. Reaching the end
// of the walk is one of the two ways to lose. The handle is kept in cor so that either ending can
// stop the walk.
void BossModeScript::StartFight() {
  if (auto* animator = animatorOf(boss)) animator->setBool("CanWalk", true);
  const Vec3 from = boss->transform().position();
  const Vec3 to(from.x, from.y, playerPosition().z);
  // The callback holds a Ref, not a bare pointer, because the tween may finish after this
  // component has gone.
  Ref<BossModeScript> self(this);
  cor = VorlanTools::Position(boss->transform(), to, kWalkDuration, 0.0f, std::nullopt, nullptr, [self] {
    if (BossModeScript* script = self.get()) script->LevelFailed();
  });
}

// Stretches the line from the creature to the weapon. The start stays where the creature was at
// the first frame, while the tip aims at the weapon's current position. Both references are tested
// again after each frame, since either object may go while the routine sleeps.
Routine BossModeScript::LineSetUp(Ref<engine::LineRenderer> line, Ref<Transform> target) {
  if (!line || !target) co_return;
  ensureTwoPoints(*line);
  const Vec3 start = playerPosition();
  line->setPosition(0, start);
  float elapsed = 0.0f;
  for (;;) {
    if (!line || !target) co_return;
    if (elapsed < kGrabDelay) {
      line->setPosition(1, engine::vector::lerp(start, target->position(), elapsed / kGrabDelay));
      elapsed += engine::Time::frameTime();
      co_await engine::endOfFrame();
    } else {
      line->setPosition(1, target->position());
      startRoutine(LineUpdatePos(line, target));
      co_return;
    }
  }
}

// Keeps the tip on the flying weapon for a short time, holds it, then draws it back. Losing the
// weapon during the follow steps ends the routine at once; after them only the line itself is
// needed.
Routine BossModeScript::LineUpdatePos(Ref<engine::LineRenderer> line, Ref<Transform> target) {
  co_await engine::waitSeconds(0.0f);
  // Single precision on purpose: 0.2 - 4 x 0.05 leaves a tiny positive rest, so the tip follows five times.
  float remaining = kLineFollow;
  while (remaining > 0.0f) {
    remaining -= kLineFollowStep;
    if (!line || !target) co_return;
    line->setPosition(1, target->position());
    co_await engine::waitSeconds(kLineFollowStep);
  }
  co_await engine::waitSeconds(kLineHold);
  if (!line) co_return;
  // The roles are swapped for the return: it starts at the tip (point 1) and ends at the
  // creature's end (point 0). After 0.1 s of the 0.4 s the tip has come a quarter of the way back.
  const Vec3 start = line->getPosition(1);
  const Vec3 end = line->getPosition(0);
  float elapsed = 0.0f;
  for (;;) {
    if (!line) co_return;
    if (elapsed < kLineReturn) {
      line->setPosition(1, engine::vector::lerp(start, end, elapsed / kLineReturn));
      elapsed += engine::Time::frameTime();
      co_await engine::endOfFrame();
    } else {
      line->setEnabled(false);
      co_return;
    }
  }
}

// Flies the weapon to pos, moves the counter display on, and hides the weapon on arrival. The
// weapon is switched off and not destroyed, so the entries in loot1 stay valid.
Routine BossModeScript::DisableLoot(Ref<SceneObject> weapon, Vec3 pos) {
  co_await engine::waitSeconds(0.0f);
  // The first way point is a fixed region of the world: every weapon arcs up and over before it comes down.
  const int x = engine::random::rangeInclusive(-10, 9);
  const int y = engine::random::rangeInclusive(10, 24);
  const int z = engine::random::rangeInclusive(20, 39);
  if (weapon) {
    engine::tween::pathMove(weapon->transform(),
                            {Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)), pos},
                            kFlightDuration, {.resolution = kFlightResolution});
  }
  // numberChecker moves forward past used-up types and never back. With counts {0, 3, 2} it goes
  // from 0 to 1 and stays there until that count reaches 0. It stops at the last type even when
  // that is empty, so it cannot run off the list, and an empty list leaves it alone.
  std::vector<int>& counts = numberOfloot();
  const int typeCount = static_cast<int>(counts.size());
  while (numberChecker + 1 < typeCount && counts[static_cast<std::size_t>(numberChecker)] <= 0) ++numberChecker;
  if (lootScript) lootScript->SetupNumberOfWeaponsUI(numberChecker);
  co_await engine::waitSeconds(kFlightDuration);
  setActive(weapon, false);
}

// Applies one hit after the flight time. The bar's fill, and not bossCurrentHealh, decides both
// whether the hit still counts and whether it wins.
Routine BossModeScript::BossHealth(float baseDamage) {
  co_await engine::waitSeconds(kFlightDuration);
  if (!(barfill->fillAmount() > 0.0f)) co_return;
  // On level 1 each weapon takes an equal share, so the gathered weapons always suffice if they
  // all land: with 8 of them the seventh leaves 0.125 and the eighth 0. The division is sound
  // because this routine starts only from a throw, so at least one weapon was counted.
  const float damage = lvl == 1 ? bossTotaltHealh / static_cast<float>(numberOfWeapons) : baseDamage * damageMultiplier;
  bossCurrentHealh -= damage;
  barfill->setFillAmount(bossCurrentHealh / bossTotaltHealh);
  // A hit that lands after the result plays no feedback, which would otherwise stop the fall and
  // stand the boss up again.
  if (SceneObject* target = boss.get(); target && !isFightOver()) {
    // The weapons land on the boss's points in turn; the feedback only needs a plausible spot.
    const SceneObject* point = bossPoints.empty() ? nullptr : bossPoints[hitsLanded_ % bossPoints.size()].get();
    ++hitsLanded_;
    BossHitFeedback::OnBossHit(*target, point ? point->transform().position() : target->transform().position());
  }
  // Read back, widened: a fill of exactly the single-precision 0.05 lies above the double 0.05 and does not win.
  if (static_cast<double>(barfill->fillAmount()) <= kWinFill && !isFightOver()) winSequence();
}

// Saves the progress first, then stops the fight, then shows the result. The new level goes to the
// preferences only; lvl keeps its value, so the tests below still refer to the level just won.
void BossModeScript::winSequence() {
  const int humanTypes = Preferences::getInt(PreferenceKeys::HumanType, 0);
  // A new human type is unlocked after odd levels only, until maxHumanType: winning level 1 adds
  // one, level 2 none, level 3 one more.
  if (humanTypes < maxHumanType && lvl % 2 != 0) Preferences::setInt(PreferenceKeys::HumanType, humanTypes + 1);
  Preferences::setInt(PreferenceKeys::Lvl, lvl + 1);
  if (lvl >= 2) {
    // Each win from level 2 on adds a quarter: 100 becomes 125, then 156.25. Level 1 adds nothing,
    // so the level 2 boss has the same health as the first.
    bossTotaltHealh = bossTotaltHealh + bossTotaltHealh / 100.0f * 25.0f;
    Preferences::setFloat(PreferenceKeys::BossHealth, bossTotaltHealh);
    engine::log::info("Boss fight: won; the next boss has " + twoDecimals(bossTotaltHealh) + " health");
  }
  if (auto* animator = animatorOf(boss)) animator->setBool("CanWalk", false);
  // If the walk ran on, its end would call LevelFailed and the boss would slide while falling.
  CoroutineInstance::StopOne(cor);
  isBossDead = true;
  // The knockout is seen before the result: the game stands still for a beat, the bar runs down to nothing, the
  // boss falls, and only then does the complete screen's content pop in.
  engine::Time::holdFor(kKnockoutHitStop);
  if (SceneObject* fallen = boss.get()) BossHitFeedback::OnBossFall(*fallen);
  FeedbackCues::PlaySound(eSounds::WinSound);
  FeedbackCues::PlayHaptic(HapticTypes::Success);
  MusicLoop::DuckForResult();
  if (engine::ui::Image* fill = barfill.get()) {
    VorlanTools::FillImageUI(fill->transform(), fill->fillAmount(), 0.0f, kBarEmptyTime);
  }
  // The bar is hidden by a separate routine so that its run down to zero can still be seen.
  startRoutine(HideBarLater());
  setActive(levelCompScreen, true);
  if (SceneObject* screen = levelCompScreen.get()) ResultReveal::Play(*screen, kWinReveal, true);
  const int reward = engine::random::rangeInclusive(kMinWinReward, kMaxWinReward);
  if (engine::ui::Text* label = rewardValue.get()) label->setText("x " + std::to_string(reward));
  if (ScoreManager* score = ScoreManager::Instance()) score->AddMoney(reward);
  hideLootCounters();
  startRoutine(ClearLeftovers());
  if (GameManager* game = GameManager::Instance()) game->LevelCompleted();
}

// Reached from the end of the boss's walk and from AttackTheBoss running out of weapons. The test
// on entry lets only the first of these, or an earlier win, count, and the flag is set before
// anything else is called.
void BossModeScript::LevelFailed() {
  if (isFightOver()) return;
  levelFailed_ = true;
  FeedbackCues::PlaySound(eSounds::LoseSound);
  FeedbackCues::PlayHaptic(HapticTypes::Failure);
  if (GameManager* game = GameManager::Instance()) game->LevelFailed();
  // When the weapons run out the boss is still walking, and the walk has to stop before the jump,
  // as both tweens move the same position.
  CoroutineInstance::StopOne(cor);
  const Vec3 from = boss->transform().position();
  const Vec3 creature = playerPosition();
  Ref<BossModeScript> self(this);
  // The boss lands beside the creature at an offset of kJumpSide and kJumpDepth, and the splash
  // waits for the landing by being called from the tween's end.
  VorlanTools::Position(boss->transform(), Vec3(from.x + kJumpSide, from.y, creature.z + kJumpDepth), kJumpDuration,
                        0.0f, std::nullopt, nullptr, [self] {
                          if (BossModeScript* script = self.get()) script->ShowSplash();
                        });
  if (auto* animator = animatorOf(boss)) animator->play("Jump");
  MusicLoop::DuckForResult();
  setActive(levelFailedScreen, true);
  // The jump and the splash are seen before the failed screen's content.
  if (SceneObject* screen = levelFailedScreen.get()) ResultReveal::Play(*screen, kJumpDuration + kSplashPause, false);
  if (engine::ui::Text* label = rewardValueFail.get()) label->setText("x " + std::to_string(kFailReward));
  if (engine::ui::Text* hint = failHint.get()) hint->setText(whatWouldHelp());
  // A lost fight pays a fixed amount, unlike the random one for a win, and saves no change to the
  // level or the boss's health.
  if (ScoreManager* score = ScoreManager::Instance()) score->AddMoney(kFailReward);
  hideLootCounters();
  startRoutine(ClearLeftovers());
}

Routine BossModeScript::HideBarLater() {
  co_await engine::waitSeconds(kBarLinger);
  setActive(bossBar, false);
}

// Runs when the failing boss lands. The effect is placed two units below the creature's position,
// and the objects tagged "Leg" are switched off with it.
void BossModeScript::ShowSplash() {
  setActive(splashObj, true);
  BossHitFeedback::OnStomp();
  if (SceneObject* effect = BloodEffect.get()) {
    world().instantiate(*effect, playerPosition() + kBloodOffset, engine::identityQuat());
  }
  for (SceneObject* leg : world().findAllWithTag("Leg")) leg->setActive(false);
}

// Saved at once, so the raise outlives a reload. It also counts for hits of the current fight that
// have not landed yet, since BossHealth reads the multiplier on impact.
void BossModeScript::UpgradeDamage() {
  damageMultiplier += kDamageUpgradeStep;
  Preferences::setFloat(PreferenceKeys::PowerUpgrade, damageMultiplier);
}

// Serves the replay and the next level alike: the reloaded scene runs onStart again, which reads
// whatever level and health are saved by then.
void BossModeScript::Restart() { world().reloadActiveScene(); }

void game::detail::registerBossModeScriptTypes(engine::TypeRegistry& registry) {
  // Scene files wire buttons to these names.
  engine::ui::UiActions::define("ClickToStartTheFight", &BossModeScript::ClickToStartTheFight);
  engine::ui::UiActions::define("Restart", &BossModeScript::Restart);
  engine::ui::UiActions::define("UpgradeDamage", &BossModeScript::UpgradeDamage);
  engine::registerType<BossModeScript>(registry, "BossModeScript", [](auto& t) {
    t.field("cam1", &BossModeScript::cam1);
    t.field("cam2", &BossModeScript::cam2);
    t.field("joyStick", &BossModeScript::joyStick);
    t.field("player", &BossModeScript::player);
    t.field("boss", &BossModeScript::boss);
    t.field("allBoss", &BossModeScript::allBoss);
    t.field("allMats", &BossModeScript::allMats);
    t.field("timer", &BossModeScript::timer);
    t.field("humans", &BossModeScript::humans);
    t.field("transition", &BossModeScript::transition);
    t.field("lootWalls", &BossModeScript::lootWalls);
    t.field("powerBar", &BossModeScript::powerBar);
    t.field("bossBar", &BossModeScript::bossBar);
    t.field("barfill", &BossModeScript::barfill);
    t.field("timeUp", &BossModeScript::timeUp);
    t.field("clickButton", &BossModeScript::clickButton);
    t.field("levelCompScreen", &BossModeScript::levelCompScreen);
    t.field("levelFailedScreen", &BossModeScript::levelFailedScreen);
    t.field("tapToAttack", &BossModeScript::tapToAttack);
    t.field("rewardValue", &BossModeScript::rewardValue);
    t.field("rewardValueFail", &BossModeScript::rewardValueFail);
    t.field("failHint", &BossModeScript::failHint);
    t.field("linePrefab", &BossModeScript::linePrefab);
    t.field("maxHumanType", &BossModeScript::maxHumanType);
    // An authored value here does not reach the fight: onStart replaces it with the saved health
    // or the default. The same holds for damageMultiplier, playerStartPos, bossCurrentHealh and
    // lvl.
    t.field("bossTotaltHealh", &BossModeScript::bossTotaltHealh);
    t.field("damageMultiplier", &BossModeScript::damageMultiplier);
    t.field("loot", &BossModeScript::loot);
    t.field("splashObj", &BossModeScript::splashObj);
    t.field("BloodEffect", &BossModeScript::BloodEffect);
    t.field("playerStartPos", &BossModeScript::playerStartPos);
    t.field("bossCurrentHealh", &BossModeScript::bossCurrentHealh);
    t.field("isBossDead", &BossModeScript::isBossDead);
    // Not reset by onStart, so counting goes on from the authored value; numberChecker below
    // behaves the same way. Both need to start at 0 for the shares and the base damage to come out
    // right.
    t.field("numberOfWeapons", &BossModeScript::numberOfWeapons);
    t.field("numberChecker", &BossModeScript::numberChecker);
    t.field("lvl", &BossModeScript::lvl);
  });
}
