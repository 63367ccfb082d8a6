/*
 * Sells three upgrades (time, legs, power) through one shared purchase routine, buy, which takes
 * the money, applies the effect and stores the new level and price. Preferences hold the lasting
 * values, and SetCosts copies them back into the fields and labels. Each frame the panel recolours
 * its cards by what the current total can pay for, until the creature starts and the panel hides
 * itself. Cards, prices and shakes share one slot order: 0 time, 1 legs, 2 power.
 */
#include "game/progression/UpgradeScript.hpp"

#include <sstream>
#include <string>
#include <string_view>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"
#include "game/boss/BossModeScript.hpp"
#include "game/core/FeedbackCues.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/creature/PlayerController.hpp"
#include "game/progression/ScoreManager.hpp"
#include "game/progression/Timer.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/tween/CoroutineInstance.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"

using engine::Preferences;
using VorlanLibrary::Core::CoroutineInstance;
using VorlanLibrary::Core::VorlanTools;

namespace {

// "+" and the level in the shortest form: "+3" for a whole level, never "+3.0".
std::string levelLabel(float level) {
  // A stream's default float format drops trailing zeros, where std::to_string would give
  // "3.000000".
  std::ostringstream text;
  text << '+' << level;
  return text.str();
}

// An absent key means the upgrade has not been bought yet, so the first purchase costs nothing.
// This replaces any authored cost with 0.
void readCost(std::string_view key, int& cost, const engine::Ref<engine::ui::Text>& label) {
  if (Preferences::hasKey(key)) {
    cost = Preferences::getInt(key);
    label->setText(std::to_string(cost));
  } else {
    cost = 0;
    label->setText("FREE");
  }
}

// Unlike a cost, a level without a stored value keeps its authored number and its label is left
// alone; onStart writes the labels itself for that reason.
void readLevel(std::string_view key, float& level, const engine::Ref<engine::ui::Text>& label) {
  if (!Preferences::hasKey(key)) return;
  level = Preferences::getFloat(key);
  label->setText(levelLabel(level));
}

// The steps every purchase shares, around its effect: `effect` called on `target`.
struct Purchase {
  // These are references to the panel's own members, so buy updates the panel directly. A Purchase
  // must not outlive the call it is built for.
  int& cost;
  std::string_view costKey;
  float& level;
  std::string_view levelKey;
  const engine::Ref<engine::ui::Text>& levelLabel;
};

// The checks come first, so a refused or failed purchase changes no money, level or price. Having
// exactly the price is enough. A first, free purchase passes the check at cost 0, takes nothing,
// raises the level by 1 and leaves the price at kPriceStep.
template <class Target>
void buy(UpgradeScript& panel, const Purchase& purchase, const engine::Ref<engine::ui::Image>& card, Target* target,
         void (Target::*effect)(), const char* missing) {
  ScoreManager& money = *ScoreManager::Instance();
  if (money.totalMoney < purchase.cost) {
    panel.Refuse(card);
    return;
  }
  // Broken scene data: refuse before paying rather than take the money for nothing.
  if (!target) {
    engine::log::error(std::string("UpgradeScript: ") + missing + ", so the upgrade was not bought");
    return;
  }
  // The payment has to use the cost before it is raised further down, or the buyer would be
  // charged the next price.
  money.AddMoney(-purchase.cost);
  (target->*effect)();
  purchase.level += 1.0f;
  Preferences::setFloat(purchase.levelKey, purchase.level);
  purchase.levelLabel->setText(levelLabel(purchase.level));
  purchase.cost += UpgradeScript::kPriceStep;
  // Must be stored before SetCosts, which reads the cost back from the preferences and would
  // otherwise restore the old price, or "FREE" after a first purchase.
  Preferences::setInt(purchase.costKey, purchase.cost);
  panel.SetCosts();
  FeedbackCues::PlaySound(eSounds::Purchase);
  FeedbackCues::PlayHaptic(HapticTypes::Selection);
  // The total has dropped and this price has risen, so the other cards may have become too
  // expensive as well.
  panel.ShowAffordability();
}

// Mixes 80 % grey with 20 % of the authored colour and keeps the authored alpha. A channel
// authored at 1.0 over a grey of 0.5 would come out as 0.6.
engine::Color greyed(const engine::Color& authored) {
  // The card keeps a trace of its own colour, so the three stay apart.
  const engine::Color grey = UpgradeScript::kUnaffordableCard;
  return {grey.r * 0.8f + authored.r * 0.2f, grey.g * 0.8f + authored.g * 0.2f, grey.b * 0.8f + authored.b * 0.2f,
          authored.a};
}

PlayerController* creature(const engine::World& world) {
  engine::SceneObject* body = world.findWithTag("CharacterBody");
  return body ? body->getComponent<PlayerController>() : nullptr;
}

}  // namespace

// The authored colours are captured before anything tints the cards; captured later, a greyed
// colour could be taken for the authored one and the card would never regain its look.
void UpgradeScript::onStart() {
  const std::array<const engine::Ref<engine::ui::Image>*, 3> cards{&timeCard, &legsCard, &powerCard};
  const std::array<const engine::Ref<engine::ui::Text>*, 3> prices{&timeCostText, &legsCostText, &powerCostText};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (const engine::ui::Image* card = cards[i]->get()) authored_[i].card = card->color();
    if (const engine::ui::Text* price = prices[i]->get()) authored_[i].price = price->color();
  }
  SetCosts();
  timeLvlText->setText(levelLabel(timeLvl));
  legsLvlText->setText(levelLabel(legsLvl));
  powerLvlText->setText(levelLabel(powerLvl));
}

// Watches the same isStarted flag that launches the Timer's countdown, so the shop closes when the
// run begins.
void UpgradeScript::onUpdate() {
  PlayerController* player = creature(world());
  if (player && player->isStarted) {
    sceneObject().setActive(false);
    return;
  }
  ShowAffordability();
}

// Colours are always worked out from the captured ones, not from what the card shows now, so
// repeating this every frame does not darken a card further. Without a ScoreManager the colours
// stay as they are.
void UpgradeScript::ShowAffordability() {
  const ScoreManager* score = ScoreManager::Instance();
  if (!score) return;
  const std::array<const engine::Ref<engine::ui::Image>*, 3> cards{&timeCard, &legsCard, &powerCard};
  const std::array<const engine::Ref<engine::ui::Text>*, 3> prices{&timeCostText, &legsCostText, &powerCostText};
  const std::array<int, 3> costs{timeCost, legsCost, powerCost};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const bool affordable = score->totalMoney >= costs[i];
    if (engine::ui::Image* card = cards[i]->get())
      card->setColor(affordable ? authored_[i].card : greyed(authored_[i].card));
    if (engine::ui::Text* price = prices[i]->get())
      price->setColor(affordable ? authored_[i].price : kUnaffordablePrice);
  }
}

void UpgradeScript::Refuse(const engine::Ref<engine::ui::Image>& card) {
  FeedbackCues::PlaySound(eSounds::Refusal);
  FeedbackCues::PlayHaptic(HapticTypes::Failure);
  engine::ui::Image* image = card.get();
  if (!image) return;
  // The slot is found by the address of the Ref, not by the image it points to. Callers must pass
  // the panel's own member; a copy would fall through to slot 2.
  const std::size_t slot = &card == &timeCard ? 0 : &card == &legsCard ? 1 : 2;
  // A new tap restarts the shake from upright rather than stacking swings.
  CoroutineInstance::StopOne(shakes_[slot]);
  image->transform().setLocalRotation(engine::identityQuat());
  // The handle is kept so that the next refusal on this card can stop this shake.
  shakes_[slot] = VorlanTools::ShakingUI(image->transform(), kShakeDegrees, kShakeCount, kShakeSeconds);
}

void UpgradeScript::SetCosts() {
  readCost(PreferenceKeys::TimeCost, timeCost, timeCostText);
  readCost(PreferenceKeys::LegsCost, legsCost, legsCostText);
  readCost(PreferenceKeys::PowerCost, powerCost, powerCostText);
  readLevel(PreferenceKeys::TimeLvl, timeLvl, timeLvlText);
  // The legs level is stored under SpeedLvl, and LegsUpgrade has to write the same key for a
  // purchase to be read back here.
  readLevel(PreferenceKeys::SpeedLvl, legsLvl, legsLvlText);
  readLevel(PreferenceKeys::PowerLvl, powerLvl, powerLvlText);
}

void UpgradeScript::TimeUpgrade() {
  buy(*this, {timeCost, PreferenceKeys::TimeCost, timeLvl, PreferenceKeys::TimeLvl, timeLvlText}, timeCard, timer.get(),
      &Timer::TimeUpgrade, "no timer is set");
}

void UpgradeScript::LegsUpgrade() {
  buy(*this, {legsCost, PreferenceKeys::LegsCost, legsLvl, PreferenceKeys::SpeedLvl, legsLvlText}, legsCard,
      creature(world()), &PlayerController::PlayerSpeed, "no PlayerController on \"CharacterBody\"");
}

// The boss component is looked up at each tap instead of being authored like the timer; when none
// is found, buy logs the text passed last and charges nothing.
void UpgradeScript::PowerUpgrade() {
  buy(*this, {powerCost, PreferenceKeys::PowerCost, powerLvl, PreferenceKeys::PowerLvl, powerLvlText}, powerCard,
      world().findObjectOfType<BossModeScript>(), &BossModeScript::UpgradeDamage, "no BossModeScript in the scene");
}

void game::detail::registerUpgradeScriptTypes(engine::TypeRegistry& registry) {
  // Scene files wire buttons to these names.
  engine::ui::UiActions::define("TimeUpgrade", &UpgradeScript::TimeUpgrade);
  engine::ui::UiActions::define("LegsUpgrade", &UpgradeScript::LegsUpgrade);
  engine::ui::UiActions::define("PowerUpgrade", &UpgradeScript::PowerUpgrade);
  // authored_ and shakes_ are left out because they are runtime state: onStart fills the first and
  // Refuse the second.
  engine::registerType<UpgradeScript>(registry, "UpgradeScript", [](auto& t) {
    t.field("timeLvlText", &UpgradeScript::timeLvlText);
    t.field("legsLvlText", &UpgradeScript::legsLvlText);
    t.field("powerLvlText", &UpgradeScript::powerLvlText);
    t.field("timeCostText", &UpgradeScript::timeCostText);
    t.field("legsCostText", &UpgradeScript::legsCostText);
    t.field("powerCostText", &UpgradeScript::powerCostText);
    t.field("timer", &UpgradeScript::timer);
    t.field("timeCard", &UpgradeScript::timeCard);
    t.field("legsCard", &UpgradeScript::legsCard);
    t.field("powerCard", &UpgradeScript::powerCard);
    t.field("timeLvl", &UpgradeScript::timeLvl);
    t.field("legsLvl", &UpgradeScript::legsLvl);
    t.field("powerLvl", &UpgradeScript::powerLvl);
    t.field("timeCost", &UpgradeScript::timeCost);
    t.field("legsCost", &UpgradeScript::legsCost);
    t.field("powerCost", &UpgradeScript::powerCost);
  });
}
