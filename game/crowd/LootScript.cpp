/*
 * Keeps the weapon counters and their panels in step. onStart sizes the list from
 * HumanManager::maxHumanType, which the manager settles in its onCreate. After that, AddLoot
 * counts up and feeds the power bar, while SetupNumberOfWeaponsUI counts down and leaves the bar
 * alone. Both pass hasCounter before they index either list.
 */
#include "game/crowd/LootScript.hpp"

#include <string>

#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/text.hpp"
#include "game/crowd/HumanManager.hpp"
#include "game/crowd/HumanScript.hpp"
#include "game/crowd/PowerAttackScript.hpp"
#include "game/type_registration.hpp"

namespace {

// Only a missing child gives nullptr; the panel reference itself must be set.
engine::SceneObject* panelChild(const engine::Ref<engine::SceneObject>& panel, int index) {
  engine::Transform* child = panel->transform().child(index);
  return child ? &child->sceneObject() : nullptr;
}

}  // namespace

void LootScript::onStart() {
  int types = 0;
  if (HumanManager* manager = world().findObjectOfType<HumanManager>()) {
    types = manager->maxHumanType;
  } else {
    engine::log::error("LootScript: no HumanManager in the scene, so no loot counters");
  }
  if (engine::SceneObject* body = world().findWithTag("CharacterBody")) {
    playerTransform = &body->transform();
    powerScript = body->getComponent<PowerAttackScript>();
  }
  numberForLoot.reserve(numberForLoot.size() + static_cast<std::size_t>(types));
  // The zeros are appended, so index equals type only if the list was empty before. Without a
  // manager nothing is added.
  numberForLoot.insert(numberForLoot.end(), static_cast<std::size_t>(types), 0);
  // The shorter list decides: 3 types with 5 panels activate panels 0 to 2, and 4 types with 3
  // panels activate all three.
  for (int i = 0; i < types && i < static_cast<int>(lootUI.size()); ++i) {
    lootUI[static_cast<std::size_t>(i)]->setActive(true);
  }
}

void LootScript::AddLoot(engine::Transform& human) {
  // The transform must belong to the object that carries the HumanScript itself, not to one of its
  // children.
  const int type = human.sceneObject().getComponent<HumanScript>()->humanTypeNumber;
  engine::log::info(std::to_string(type));
  // Returning here also skips SetupPower, so a refused type adds nothing to the power bar.
  if (!hasCounter(type, "AddLoot")) return;
  numberForLoot[static_cast<std::size_t>(type)] += 1;
  showCounter(type);
  if (engine::SceneObject* overlay = panelChild(lootUI[static_cast<std::size_t>(type)], 2)) overlay->setActive(false);
  // One step of the power bar per weapon gathered: the bar shows how ready the loot is for the boss.
  SetupPower();
}

void LootScript::SetupNumberOfWeaponsUI(int index) {
  if (!hasCounter(index, "SetupNumberOfWeaponsUI")) return;
  numberForLoot[static_cast<std::size_t>(index)] -= 1;
  showCounter(index);
  // Going from 2 to 1 leaves the overlay hidden; going from 1 to 0 shows it.
  if (numberForLoot[static_cast<std::size_t>(index)] < 1) {
    if (engine::SceneObject* overlay = panelChild(lootUI[static_cast<std::size_t>(index)], 2)) overlay->setActive(true);
  }
}

void LootScript::SetupPower() {
  if (PowerAttackScript* power = powerScript.get()) power->IncreasePower();
}

// Both lists must cover the index: with 4 counters and 3 panels, type 3 is refused although it has
// a counter.
bool LootScript::hasCounter(int index, const char* caller) const {
  if (index >= 0 && index < static_cast<int>(numberForLoot.size()) && index < static_cast<int>(lootUI.size())) {
    return true;
  }
  engine::log::error(std::string("LootScript.") + caller + ": no counter or panel for type " + std::to_string(index) +
                     " (" + std::to_string(numberForLoot.size()) + " counters, " + std::to_string(lootUI.size()) +
                     " panels)");
  return false;
}

void LootScript::showCounter(int index) {
  engine::SceneObject* label = panelChild(lootUI[static_cast<std::size_t>(index)], 1);
  auto* text = label ? label->getComponentInChildren<engine::ui::Text>(true) : nullptr;
  // The count has already changed by now, so a missing label affects the display only.
  if (!text) {
    engine::log::error("LootScript: loot panel " + std::to_string(index) + " has no Text label on its child 1");
    return;
  }
  text->setText(std::to_string(numberForLoot[static_cast<std::size_t>(index)]));
}

void game::detail::registerLootScriptTypes(engine::TypeRegistry& registry) {
  engine::registerType<LootScript>(registry, "LootScript", [](auto& t) {
    t.field("numberForLoot", &LootScript::numberForLoot);
    t.field("lootUI", &LootScript::lootUI);
    t.field("playerTransform", &LootScript::playerTransform);
    t.field("powerScript", &LootScript::powerScript);
  });
}
