#pragma once
// ScoreManager: the player's money total, persisted under "TotalMoney" and shown on a label. Money comes from
// kills and boss-fight rewards and goes to upgrades; buyers check affordability themselves (AddMoney does not
// clamp at zero).
//
// Unlike the other scene singletons it never registers itself: its on-creation hook is deliberately empty, so
// it is never destroyed as a duplicate nor kept across loads, and Instance() finds it by the scene search of
// the first read.
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "game/core/Singleton.hpp"

class ScoreManager : public Singleton<ScoreManager> {
 public:
  // Replaces the singleton registration on purpose (see above).
  void onCreate() override {}
  // Reads the stored total (0 when absent, without writing it) and shows it.
  void onStart() override;

  // Adds money (negative to spend), stores the new total and shows it as a plain integer.
  void AddMoney(int money);

  int totalMoney = 0;
  // Authored: the label that shows the total (nothing is shown while it is unset).
  engine::Ref<engine::ui::Text> scoreText;

 private:
  void showTotal();
};
