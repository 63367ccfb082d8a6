#pragma once
// The game as a driver that plays it (autoplay), the state hash and the benchmarks see it: a read model over one
// world, taken fresh each frame (it keeps pointers into the world only until the next frame), and what such a
// driver may press. It names no game type: the game's components stay private to it.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/types.hpp"

namespace engine {
class Object;
class SceneObject;
class World;
}  // namespace engine

namespace game {

enum class Upgrade { Time, Legs, Power };
inline constexpr Upgrade kUpgrades[] = {Upgrade::Time, Upgrade::Legs, Upgrade::Power};

class PlayState {
 public:
  explicit PlayState(engine::World& world);

  // ---- The creature ----
  // Its body's position, when the scene has a creature.
  std::optional<engine::Vec3> creaturePosition() const;
  // Its power: humans below it can be eaten.
  float power() const;
  // Whether it has moved this level (the upgrade panel is gone then).
  bool started() const;
  // Positions of the humans it could eat now: not already under attack and weaker than its power.
  std::vector<engine::Vec3> prey() const;

  // ---- Money and kills ----
  // Money counted by the level (the score counter).
  int money() const;
  // Weapons gathered and not yet thrown: the kills of the level until the fight starts, then counted down.
  int weaponsHeld() const;

  // ---- The level loop ----
  // Whether the scene runs the level loop (town, countdown, boss fight, result).
  bool hasLevel() const;
  int level() const;
  // The town's countdown has run out (or is gone): the arena comes next.
  bool countdownOver() const;
  // Whole seconds the countdown shows (its full length before it starts); -1 without one.
  int countdownSeconds() const;
  bool fightStarted() const;
  // The fight has ended or the game shows a result.
  bool levelOver() const;
  bool bossDefeated() const;
  // The text of the result screen's reward label ("x 27"), empty when there is none.
  std::string rewardText() const;

  // ---- What a driver may press ----
  // Whether the upgrade panel is up (before the first move of a level).
  bool upgradePanelShown() const;
  // The next price of an upgrade (0 without a panel).
  int upgradePrice(Upgrade upgrade) const;
  // The button that buys an upgrade: the one whose authored click calls that upgrade on the panel.
  engine::SceneObject* upgradeButton(Upgrade upgrade) const;
  // The area to tap to start the fight, while it is shown.
  engine::SceneObject* fightTapArea() const;
  // The result screen (won or lost) with the button that goes on to the next level.
  engine::SceneObject* resultScreen() const;

  // The name of an upgrade's action, for messages.
  static const char* actionName(Upgrade upgrade);

 private:
  engine::World& world_;
  engine::SceneObject* creature_ = nullptr;
  engine::Object* fight_ = nullptr;
  engine::Object* panel_ = nullptr;
  engine::Object* score_ = nullptr;
  engine::Object* loot_ = nullptr;
  engine::Object* game_ = nullptr;
};

}  // namespace game
