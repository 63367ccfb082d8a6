#pragma once
// BossModeScript: the boss fight that ends every level. It chooses the boss and its look at scene load, switches
// from the town to the arena when the countdown ends, places the weapons gathered during the level, and on the
// player's tap flings them at the boss until the boss falls or reaches the creature. Every result is final for
// the scene: the next level (or the same one after a failure) is a reload that starts from the stored values.
//
// Before the first frame (onStart):
// - `damageMultiplier` = stored "PowerUpgrade", 1 when absent (not written); `bossTotaltHealh` = stored
//   "BossHealth", or 20 written there; `lvl` = stored "Lvl", or 1 written there; `playerStartPos` = the
//   creature's world position.
// - Boss and look: index 0 on level 1; from level 2 on a random index different from the previous load's
//   ("LastBoss", "LastMat"). With a single boss (or a single look) there is no other index, so it is used again
//   and a warning says so. The look is applied to the SkinnedMeshRenderer on child 1 of the chosen boss.
//
// Timetable from the start of StartBossMode (countdown at zero), in seconds of game time:
//   0    loot counters hidden, creature stopped (speed 0), time-up banner shown
//   1.6  town off, arena camera on, creature back at its start, chosen boss shown, "BossPoints" collected
//   3.6  one clone per gathered weapon pops up over the creature and falls under gravity into `lootWalls`
//   5.6  tap area, health bar, tap prompt and the level's counters shown
// ClickToStartTheFight (the tap area's action) hides the walls, the tap prompt and the tap area itself, and starts
// the fight; it acts once per scene, later taps do nothing. Buttons authored in scene files call the actions
// "ClickToStartTheFight", "Restart" and "UpgradeDamage".
//
// The fight: the boss walks 20 s along the depth axis to the creature; weapon i is grabbed by a line about
// 0.3 i s after the tap and flung 0.2 s later along a Catmull-Rom arc onto a random "BossPoints" point; its
// damage lands 2 s after the fling. The fill of the health bar at 5 % or less (compared in double precision)
// wins; the boss's arrival, or 2 s after the last throw with the boss standing, fails. The fight has exactly one
// result: later damage, arrivals and throws change nothing.
//
// Stored on a win: "Lvl" + 1; from level 2 on "BossHealth" x 1.25; after odd levels "HumanType" + 1 while below
// `maxHumanType`. Money: 20 to 49 for a win, 10 for a failure (ScoreManager).
//
// Looks (`allMats`) are BodyMaterial records (shader name and colour) applied to the renderer's own material
// instance, not shared material assets.
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "game/crowd/BodyMaterial.hpp"

namespace engine {
class SceneObject;
class Transform;
class LineRenderer;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class LootScript;
class HumanManager;

class BossModeScript : public engine::Component {
 public:
  // ---- Tuning (the fight's fixed numbers) ----
  static constexpr float kDefaultBossHealth = 20.0f;
  static constexpr float kArenaDelay = 1.6f;      // banner to arena
  static constexpr float kPlacingDelay = 2.0f;    // arena to weapons, and weapons to the tap prompt
  static constexpr float kWalkDuration = 20.0f;   // the boss's walk to the creature
  static constexpr float kGrabDelay = 0.2f;       // line out, before the fling
  static constexpr float kThrowInterval = 0.1f;   // after each fling (0.3 s per weapon with the grab)
  static constexpr float kFlightDuration = 2.0f;  // fling, and the delay of its damage
  static constexpr double kWinFill = 0.05;        // health fraction at or below which the boss falls
  static constexpr int kMaxWeaponsNeeded = 999;   // the power bar's full mark never asks for more
  static constexpr float kDamageUpgradeStep = 0.1f;
  static constexpr int kFailReward = 10;
  static constexpr int kMinWinReward = 20;  // both ends can be drawn
  static constexpr int kMaxWinReward = 49;
  // What the player sees of the result (none of it changes the result):
  static constexpr float kKnockoutHitStop = 0.12f;  // real seconds the game stands still at the winning hit
  static constexpr float kBarEmptyTime = 0.2f;      // the bar runs down to nothing ...
  static constexpr float kBarLinger = 0.55f;        // ... and goes once the boss is on its way down
  static constexpr float kWinReveal = 1.0f;         // the complete screen pops in once the boss lies on the ground
  static constexpr float kSplashPause = 0.45f;      // the failed screen waits for the jump and this after the splash
  // Where the failing boss jumps: beside the creature and just past it [m].
  static constexpr float kJumpSide = 4.0f;
  static constexpr float kJumpDepth = 1.5f;

  // ---- Authored ----
  engine::Ref<engine::SceneObject> cam1;  // town camera
  engine::Ref<engine::SceneObject> cam2;  // arena camera
  engine::Ref<engine::SceneObject> joyStick;
  engine::Ref<engine::SceneObject> player;  // the creature, with its PlayerController
  std::vector<engine::Ref<engine::SceneObject>> allBoss;
  std::vector<BodyMaterial> allMats;
  engine::Ref<engine::SceneObject> timer;
  engine::Ref<engine::SceneObject> humans;
  engine::Ref<engine::SceneObject> transition;
  engine::Ref<engine::SceneObject> lootWalls;
  engine::Ref<engine::SceneObject> powerBar;
  engine::Ref<engine::SceneObject> bossBar;
  engine::Ref<engine::ui::Image> barfill;  // fill amount = the boss's remaining health fraction
  engine::Ref<engine::SceneObject> timeUp;
  engine::Ref<engine::SceneObject> clickButton;
  engine::Ref<engine::SceneObject> levelCompScreen;
  engine::Ref<engine::SceneObject> levelFailedScreen;
  engine::Ref<engine::SceneObject> tapToAttack;
  engine::Ref<engine::ui::Text> rewardValue;
  engine::Ref<engine::ui::Text> rewardValueFail;
  engine::Ref<engine::ui::Text> failHint;       // optional: what would have helped, on the failed screen
  engine::Ref<engine::SceneObject> linePrefab;  // template with a LineRenderer of two points
  int maxHumanType = 1;                         // most human types that wins may unlock
  // Weapon template per loot type; each carries a Rigidbody, a first child shown in flight, and a tag that
  // contains "Loot" to be thrown.
  std::vector<engine::Ref<engine::SceneObject>> loot;
  engine::Ref<engine::SceneObject> splashObj;
  engine::Ref<engine::SceneObject> BloodEffect;  // NOLINT(readability-identifier-naming): template

  // ---- Progress, read before the first frame ----
  engine::Ref<engine::SceneObject> boss;
  float bossTotaltHealh = kDefaultBossHealth;
  float damageMultiplier = 1.0f;  // used from level 2 on
  float bossCurrentHealh = kDefaultBossHealth;
  engine::Vec3 playerStartPos{0.0f};
  int lvl = 1;
  int lastBossNumber = -1;
  int lastMaterialNumb = -1;
  int currentBossNumber = 0;
  int currentMatNumber = 0;

  // ---- Fight state ----
  std::vector<engine::Ref<engine::Transform>> loot1;  // placed weapons to throw, in loot-type order
  engine::Ref<LootScript> lootScript;                 // found on creation
  engine::Ref<HumanManager> humanManager;             // found on creation
  std::vector<engine::Ref<engine::SceneObject>> bossPoints;
  engine::RoutineHandle cor;  // the boss's walk
  bool isBossDead = false;
  int numberOfWeapons = 0;
  int numberChecker = 0;  // loot type whose weapons are being thrown

  // Weapons per loot type: from the start of placing, the loot counters' own list (LootScript::numberForLoot),
  // which the throws count down; an empty list before.
  std::vector<int>& numberOfloot();
  // Won or failed.
  bool isFightOver() const { return isBossDead || levelFailed_; }
  bool hasFightStarted() const { return fightStarted_; }
  // Whether the progress (lvl, health, multiplier) has been read: from the first frame on.
  bool hasReadProgress() const { return readProgress_; }
  // The weapons of the weakest kind (damage 1 x damageMultiplier) that bring this level's boss to the winning 5 %,
  // counted as the damage routine computes (from level 2 on; level 1 shares the health out, and uses the same mark):
  // the power bar's full mark.
  int weaponsNeeded() const;
  // The line the failed screen shows: what fell short, in words.
  std::string whatWouldHelp() const;

  void onCreate() override;
  void onStart() override;

  // The switch routine, not started. Start it on this component when the countdown reaches zero:
  //   boss.startRoutine(boss.StartBossMode());
  engine::Routine StartBossMode();
  // The placing routine (started by the switch).
  engine::Routine SetupWeapons();
  // The boss and look indices for this load (also stored as "LastBoss" and "LastMat"). Before the first frame.
  int ChooseCurrentBoss();
  int ChooseCurrentMat();

  // The tap area's action: starts the fight, once.
  void ClickToStartTheFight();
  // Adds 0.1 to the damage multiplier and stores it under "PowerUpgrade" (the power purchase).
  void UpgradeDamage();
  // Reloads the active scene (the result screens' button).
  void Restart();

  // ---- The fight; public so scenarios can follow each step ----
  engine::Routine AttackTheBoss();
  void StartFight();
  engine::Routine LineSetUp(engine::Ref<engine::LineRenderer> line, engine::Ref<engine::Transform> target);
  engine::Routine LineUpdatePos(engine::Ref<engine::LineRenderer> line, engine::Ref<engine::Transform> target);
  engine::Routine DisableLoot(engine::Ref<engine::SceneObject> weapon, engine::Vec3 pos);
  engine::Routine BossHealth(float baseDamage);
  // The failure sequence; runs only while the fight is not over (at most once per scene).
  void LevelFailed();
  void ShowSplash();

 private:
  // Index from 0 to count - 1 that differs from `last` (level 2 on), 0 on level 1.
  int chooseIndex(int count, int last, const char* what) const;
  void winSequence();
  void hideLootCounters();
  engine::Vec3 playerPosition() const;

  std::vector<int> noCounts_;  // numberOfloot before placing
  bool countsShared_ = false;
  bool fightStarted_ = false;
  bool levelFailed_ = false;
  std::size_t hitsLanded_ = 0;  // picks the spot of each hit's sparks
  bool readProgress_ = false;
  // Weapons lying in the arena once placing has ended are kept inside the walls and still; after the result the
  // ones never thrown are cleared away.
  void keepWeaponsInArena();
  engine::Routine ClearLeftovers();
  engine::Routine HideBarLater();
};
