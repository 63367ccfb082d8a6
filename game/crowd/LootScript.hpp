#pragma once
// LootScript: one loot counter per unlocked human type, each shown on its own panel on screen. Kills count up
// (AddLoot, from a leg's strike); the boss fight counts the same list down (SetupNumberOfWeaponsUI) as it throws
// the weapons. It sits on the parent of the creature's legs; nothing persists the counters.
//
// A loot panel has at least three children: child 1 carries the Text label that shows the counter (on itself or
// below it), child 2 is an overlay that a count up hides and a count down to below 1 shows again.
//
// Before the first frame: one zero counter per type unlocked (HumanManager::maxHumanType), panels 0 to n - 1
// activated (panels beyond keep their authored state), `playerTransform` and `powerScript` taken from the object
// tagged "CharacterBody".
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class PowerAttackScript;

class LootScript : public engine::Component {
 public:
  // Counter per human type: empty at creation, filled with zeros before the first frame. The boss fight keeps a
  // reference to this same list (the component lives as long as the scene).
  std::vector<int> numberForLoot;
  // One panel per human type, in type order; authored.
  std::vector<engine::Ref<engine::SceneObject>> lootUI;
  engine::Ref<engine::Transform> playerTransform;
  engine::Ref<PowerAttackScript> powerScript;

  void onStart() override;

  // Counts one weapon of the human's type (the humanTypeNumber of its HumanScript), shows the counter on the
  // type's panel, hides its overlay and adds one step to the power bar (SetupPower). A type without a counter is
  // reported and ignored.
  void AddLoot(engine::Transform& human);
  // Counts one weapon of type `index` down and shows the counter; below 1 the overlay shows again. The counter
  // may go negative.
  void SetupNumberOfWeaponsUI(int index);

 private:
  // Adds one step to the power bar, once per weapon counted by AddLoot; nothing without a power bar.
  void SetupPower();
  bool hasCounter(int index, const char* caller) const;
  void showCounter(int index);
};
