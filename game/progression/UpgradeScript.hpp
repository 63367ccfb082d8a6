#pragma once
// UpgradeScript: the upgrade panel shown before a level starts. Three purchases, each the action of one of the
// panel's buttons ("TimeUpgrade", "LegsUpgrade", "PowerUpgrade" in scene files):
//   time:  Timer::TimeUpgrade() on `timer`                       (one more second of countdown)
//   legs:  PlayerController::PlayerSpeed() on "CharacterBody"    (+0.25 creature speed)
//   power: BossModeScript::UpgradeDamage() on the scene's fight  (+0.1 damage multiplier)
// Each effect persists itself; this panel persists only the prices and levels:
//   price "TimeCost" / "LegsCost" / "PowerCost" (int), level "TimeLvl" / "SpeedLvl" / "PowerLvl" (float).
//
// Price rule, the same for all three: FREE (no price stored yet), then 5, 10, 15, ... (+5 per purchase, no cap),
// so after n purchases the level is 1 + n and the next price 5n. A purchase the money (ScoreManager::totalMoney)
// cannot cover changes nothing and warns of nothing (the player sees the refusal below). Money equal to the price
// is enough.
//
// Labels: levels read "+" and the level ("+3"), prices the plain integer or "FREE".
//
// Cards the money cannot pay for are shown greyed with the price in red, every frame; a tap on one changes
// nothing (money, levels, prices and the store stay as they were) but shakes the card and plays the refusal
// sound (eSounds::Refusal) and the failure haptic, so the tap is not lost on the player. The cards (`timeCard`,
// `legsCard`, `powerCard`, each the Image of its button) are optional: without them nothing greys or shakes, and the
// sound and haptic still play.
// The panel hides its own scene object in the first frame it sees the creature started; it never comes back
// before the scene is reloaded.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

#include <array>

#include "engine/math/color.hpp"
#include "engine/scene/routine.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class Timer;

class UpgradeScript : public engine::Component {
 public:
  // ---- Authored ----
  engine::Ref<engine::ui::Text> timeLvlText;
  engine::Ref<engine::ui::Text> legsLvlText;
  engine::Ref<engine::ui::Text> powerLvlText;
  engine::Ref<engine::ui::Text> timeCostText;
  engine::Ref<engine::ui::Text> legsCostText;
  engine::Ref<engine::ui::Text> powerCostText;
  engine::Ref<Timer> timer;
  engine::Ref<engine::ui::Image> timeCard;
  engine::Ref<engine::ui::Image> legsCard;
  engine::Ref<engine::ui::Image> powerCard;

  // ---- Rebuilt from the store before the first frame ----
  // Levels are whole numbers kept as floats, as they are stored.
  float timeLvl = 1.0f;
  float legsLvl = 1.0f;
  float powerLvl = 1.0f;
  int timeCost = 0;
  int legsCost = 0;
  int powerCost = 0;

  // What each purchase adds to the next price.
  static constexpr int kPriceStep = 5;

  void TimeUpgrade();
  void LegsUpgrade();
  void PowerUpgrade();

  // Reads the three prices (writing "FREE" for an absent one) and the levels that are stored, and shows them.
  void SetCosts();

  void onStart() override;
  void onUpdate() override;

  // Greys the cards the money cannot pay for and reddens their prices; restores the others.
  void ShowAffordability();
  // The refusal of a tap on an unaffordable card: shake, sound, haptic. Nothing else changes.
  void Refuse(const engine::Ref<engine::ui::Image>& card);

  static constexpr engine::Color kUnaffordableCard{0.42f, 0.42f, 0.46f, 1.0f};
  static constexpr engine::Color kUnaffordablePrice{1.0f, 0.3f, 0.28f, 1.0f};
  static constexpr float kShakeDegrees = 9.0f;
  static constexpr int kShakeCount = 4;
  static constexpr float kShakeSeconds = 0.36f;

 private:
  struct CardLook {
    engine::Color card{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color price{1.0f, 1.0f, 1.0f, 1.0f};
  };
  std::array<CardLook, 3> authored_{};  // time, legs, power, as authored
  std::array<engine::RoutineHandle, 3> shakes_{};
};
