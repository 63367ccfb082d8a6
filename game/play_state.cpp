/*
 * Reads one world for a driver: the constructor looks up the creature and the game's singletons
 * once, and the accessors read their live fields through the kept pointers. A missing object is
 * not an error; the accessors then answer with a neutral value such as zero, false, null or an
 * empty string. Apart from the creature, the finds are kept as plain engine::Object, so each
 * static_cast must name the same type the constructor searched for. Finding an upgrade's button
 * takes a longer path: the click listeners are written out to JSON and compared with the panel.
 */
#include "game/play_state.hpp"

#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/type_info.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/boss/BossModeScript.hpp"
#include "game/core/GameManager.hpp"
#include "game/creature/PlayerAttack.hpp"
#include "game/creature/PlayerController.hpp"
#include "game/crowd/HumanScript.hpp"
#include "game/crowd/LootScript.hpp"
#include "game/progression/ScoreManager.hpp"
#include "game/progression/Timer.hpp"
#include "game/progression/UpgradeScript.hpp"

namespace game {
namespace {

// Collects the targets of the references a field writes, in order; the JSON holds their index.
class TargetList : public engine::SaveContext {
 public:
  // Returns the slot just filled: the first reference becomes 0, the second 1, so the number in
  // the JSON indexes targets directly.
  nlohmann::json referenceTo(const engine::Object* target) override {
    targets.push_back(target);
    return targets.size() - 1;
  }
  std::vector<const engine::Object*> targets;
};

// Whether one of the button's authored click listeners calls `method` on `target`. The listeners are read
// through the button's registered fields, the same table the scene file filled them from.
bool callsAction(const engine::ui::Button& button, const engine::Object& target, const std::string& method) {
  for (const engine::FieldInfo& field : button.typeInfo().fields) {
    if (field.name != "onClick") continue;
    TargetList list;
    // Writing the field fills list as a side effect, so the indexes in click mean something only
    // together with this list.
    const nlohmann::json click = field.write(&button, &list);
    if (!click.contains("calls")) return false;
    for (const nlohmann::json& call : click["calls"]) {
      // The object is const, and indexing a const JSON object with an absent key is not allowed,
      // so contains comes first. An entry whose target is not an index is passed over.
      if (!call.contains("target") || !call["target"].is_number_unsigned()) continue;
      const auto index = call["target"].get<std::size_t>();
      // Targets are compared by address, so the same method name on another object does not match.
      if (index < list.targets.size() && list.targets[index] == &target && call.value("method", "") == method) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

PlayState::PlayState(engine::World& world)
    : world_(world),
      creature_(world.findWithTag("CharacterBody")),
      fight_(world.findObjectOfType<BossModeScript>()),
      panel_(world.findObjectOfType<UpgradeScript>()),
      score_(world.findObjectOfType<ScoreManager>()),
      loot_(world.findObjectOfType<LootScript>()),
      game_(world.findObjectOfType<GameManager>()) {}

// ---- The creature ----

std::optional<engine::Vec3> PlayState::creaturePosition() const {
  if (!creature_) return std::nullopt;
  return creature_->transform().position();
}

float PlayState::power() const {
  const auto* attack = creature_ ? creature_->getComponent<PlayerAttack>() : nullptr;
  return attack ? attack->alienPower : 0.0f;
}

bool PlayState::started() const {
  const auto* controller = creature_ ? creature_->getComponent<PlayerController>() : nullptr;
  return controller && controller->isStarted;
}

std::vector<engine::Vec3> PlayState::prey() const {
  std::vector<engine::Vec3> found;
  const float strength = power();
  for (engine::SceneObject* human : world_.findAllWithTag("Human")) {
    const auto* script = human->getComponent<HumanScript>();
    // The comparison is strict: with a power of 3, a human of level 2 is prey and one of level 3
    // is not. Without a creature the power is 0, which leaves out humans of level 0 and up.
    if (!script || script->isUnderAttack || !(script->humanLevel < strength)) continue;
    found.push_back(human->transform().position());
  }
  return found;
}

// ---- Money and kills ----

int PlayState::money() const { return score_ ? static_cast<const ScoreManager*>(score_)->totalMoney : 0; }

int PlayState::weaponsHeld() const {
  int total = 0;
  if (loot_) {
    // Sums over the loot kinds: counts of 2, 0 and 3 give 5.
    for (int count : static_cast<const LootScript*>(loot_)->numberForLoot) total += count;
  }
  return total;
}

// ---- The level loop ----

bool PlayState::hasLevel() const { return fight_ != nullptr; }

int PlayState::level() const { return fight_ ? static_cast<const BossModeScript*>(fight_)->lvl : 0; }

bool PlayState::countdownOver() const {
  if (!fight_) return false;
  engine::SceneObject* timerObject = static_cast<const BossModeScript*>(fight_)->timer.get();
  const auto* timer = timerObject ? timerObject->getComponent<Timer>() : nullptr;
  // An inactive timer object, by itself or through a parent, counts as run out. An active one must
  // have started as well, so a timer still waiting at 0 does not count.
  return timerObject && (!timerObject->activeInHierarchy() || (timer && timer->isStarted && timer->timeNumb <= 0));
}

int PlayState::countdownSeconds() const {
  if (!fight_) return -1;
  engine::SceneObject* timerObject = static_cast<const BossModeScript*>(fight_)->timer.get();
  const auto* timer = timerObject ? timerObject->getComponent<Timer>() : nullptr;
  return timer ? timer->timeNumb : -1;
}

bool PlayState::fightStarted() const { return fight_ && static_cast<const BossModeScript*>(fight_)->hasFightStarted(); }

bool PlayState::levelOver() const {
  const auto* game = static_cast<const GameManager*>(game_);
  const bool resultState =
      game && (game->GameState() == GameStates::GameComplete || game->GameState() == GameStates::GameOver);
  // Either source is enough, so this also works in a scene that has only the fight or only the
  // game manager.
  return (fight_ && static_cast<const BossModeScript*>(fight_)->isFightOver()) || resultState;
}

bool PlayState::bossDefeated() const { return fight_ && static_cast<const BossModeScript*>(fight_)->isBossDead; }

std::string PlayState::rewardText() const {
  if (!fight_) return {};
  const auto& fight = *static_cast<const BossModeScript*>(fight_);
  // Only isBossDead picks the label, so while the fight is still going on this reads the losing
  // one.
  const engine::ui::Text* label = (fight.isBossDead ? fight.rewardValue : fight.rewardValueFail).get();
  return label ? label->text() : std::string();
}

// ---- What a driver may press ----

bool PlayState::upgradePanelShown() const { return panel_ != nullptr; }

int PlayState::upgradePrice(Upgrade upgrade) const {
  const auto* panel = static_cast<const UpgradeScript*>(panel_);
  if (!panel) return 0;
  switch (upgrade) {
    case Upgrade::Time: return panel->timeCost;
    case Upgrade::Legs: return panel->legsCost;
    case Upgrade::Power: return panel->powerCost;
  }
  return 0;
}

engine::SceneObject* PlayState::upgradeButton(Upgrade upgrade) const {
  if (!panel_) return nullptr;
  for (engine::ui::Button* candidate : world_.findObjectsOfType<engine::ui::Button>()) {
    // The first matching button wins. Matching needs the panel as the listener's target, hence the
    // early return without one.
    if (callsAction(*candidate, *panel_, actionName(upgrade))) return &candidate->sceneObject();
  }
  return nullptr;
}

engine::SceneObject* PlayState::fightTapArea() const {
  return fight_ ? static_cast<const BossModeScript*>(fight_)->clickButton.get() : nullptr;
}

engine::SceneObject* PlayState::resultScreen() const {
  if (!fight_) return nullptr;
  const auto& fight = *static_cast<const BossModeScript*>(fight_);
  // Returned whether or not it is showing; a caller that wants to press something should check
  // levelOver or the object's active state first.
  return (fight.isBossDead ? fight.levelCompScreen : fight.levelFailedScreen).get();
}

// These strings are compared with the method names authored in the buttons' click listeners, so a
// change here must be matched in the scene files, or upgradeButton finds nothing.
const char* PlayState::actionName(Upgrade upgrade) {
  switch (upgrade) {
    case Upgrade::Time: return "TimeUpgrade";
    case Upgrade::Legs: return "LegsUpgrade";
    case Upgrade::Power: return "PowerUpgrade";
  }
  return "";
}

}  // namespace game
