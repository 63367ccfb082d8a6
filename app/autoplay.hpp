#pragma once
// The autoplay driver: plays whole levels through the same pointer input a finger uses, so everything it does goes
// through the game's input and the UI's event routing exactly as touches would. Deterministic for a given seed and
// frame time (it draws no random numbers itself).
//
// One level, from the load of the game scene to its result:
//   shop    before the first move, taps the upgrade panel's buttons (the Buttons whose authored click calls an
//           upgrade action of the UpgradeScript) while the money covers a price, cheapest first
//   hunt    holds the pointer and drags towards the nearest human the creature can kill (with none near, along a
//           loop round the edges of the town) until the countdown ends; then lets go
//   arena   when the tap prompt shows, taps the centre of the tap area once to start the fight
//   result  when a result screen shows (GameComplete or GameOver), waits a moment, records the level and taps the
//           screen's button, which reloads the scene for the next level
// A tap is a press on one frame and its release on the next, at the centre of the button's screen rectangle, with
// the hunting pointer released a frame before. A scene without a boss fight is hunted for ever, as one long level.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/scripted_pointer.hpp"
#include "engine/math/types.hpp"

namespace engine {
class Input;
class World;
class SceneObject;
}  // namespace engine

namespace game {
class PlayState;
}  // namespace game

namespace app {

// What one played level came to.
struct LevelResult {
  int level = 0;    // the game's level number ("Lvl") the fight was for; a failed level is played again
  int kills = 0;    // the loot counters' total when the fight was started
  int weapons = 0;  // weapons flung at the boss before the result
  bool won = false;
  int reward = 0;  // the result's money, as its label shows it
  int money = 0;   // stored "TotalMoney" once the result is paid
};

// "level L: kills K, weapons W, result won|lost, reward R, money M"
std::string formatLevel(const LevelResult& result);

struct AutoplayProgress {
  std::uint64_t frame = 0;
  int kills = 0;  // over the whole run
  float money = 0.0f;
  float power = 0.0f;
  int levels = 0;  // results reached
  int wins = 0;
};

class AutoplayDriver {
 public:
  // levelLimit: stop (finished() turns true) once this many results were recorded; 0 for no limit.
  // The driver's pointer events are queued into `input`, as a host queues a finger's.
  AutoplayDriver(engine::Input& input, int screenWidth, int screenHeight, int levelLimit = 0);
  // Before the world's tick: queues this frame's pointer events.
  void beforeTick(engine::World& world);
  // After the tick: a level line at each result, a progress line when `report` is set.
  void afterTick(engine::World& world, std::uint64_t frame, bool report);
  // The level limit was reached: the host ends the run.
  bool finished() const { return finished_; }
  const std::vector<LevelResult>& levels() const { return levels_; }
  AutoplayProgress progress() const { return progress_; }
  std::string summary() const;

  // Game time between a result screen showing and the tap on its button. [s]
  static constexpr float kResultPause = 1.0f;
  // Game time after a tap on the tap area before it is tried again, should the fight not have started. [s]
  static constexpr float kRetapDelay = 1.0f;
  // Game time a covered button is tried for (a panel may still be coming in) before the driver does without. [s]
  static constexpr float kPatience = 1.0f;

 private:
  enum class Phase { NoLevel, Shop, Hunt, Arena, Fight, Result, Leaving };

  void startLevel();
  void shop(engine::World& world);
  void hunt(engine::World& world);
  void arena(engine::World& world, const game::PlayState& play);
  void result(engine::World& world, const game::PlayState& play);
  void recordResult(const game::PlayState& play);
  bool findTarget(engine::World& world, engine::Vec3& direction);
  // Starts a tap at the centre of the object's Button (on it or below it), or where the button shows when something
  // lies over its centre; false when there is no button or nothing of it can be tapped.
  bool tapButtonOf(engine::World& world, engine::SceneObject& object);
  void tap(engine::Vec2 position);
  void release();
  // This frame's move of the level's play.
  void decide(engine::World& world);
  engine::Vec2 pressPoint(engine::World& world) const;

  engine::Input& input_;
  engine::ScriptedPointer pointer_;
  engine::Vec2 screen_;
  engine::Vec2 centre_;
  float dragRadius_;
  int levelLimit_;

  // The pointer.
  bool pressed_ = false;
  engine::Vec2 pressAt_{0.0f};
  engine::Vec2 pointerAt_{0.0f};

  // The level under way.
  Phase phase_ = Phase::NoLevel;
  std::uint64_t sceneHandle_ = 0;
  int waypoint_ = 0;
  std::vector<int> refused_;  // purchases (game::Upgrade) whose tap bought nothing: not tried again this level
  bool checkPurchase_ = false;
  int lastPurchase_ = 0;
  int lastPrice_ = 0;
  int fightTaps_ = 0;
  bool recorded_ = false;
  float phaseTime_ = 0.0f;  // game time in the current phase
  LevelResult current_;
  int lastMoney_ = 0;      // stored money before the result, for a reward whose label says nothing
  int moneyAtResult_ = 0;  // and right after it

  std::vector<LevelResult> levels_;
  bool finished_ = false;
  int killsBefore_ = 0;  // kills of the levels already recorded
  AutoplayProgress progress_;
};

}  // namespace app
