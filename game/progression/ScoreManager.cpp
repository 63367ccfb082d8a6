/*
 * Keeps three copies of the total in step: the field, the stored preference and the label. Loading
 * overwrites the field, so an authored totalMoney does not outlast onStart.
 */
#include "game/progression/ScoreManager.hpp"

#include <string>

#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/type_registration.hpp"

using engine::Preferences;

void ScoreManager::onStart() {
  totalMoney = Preferences::hasKey(PreferenceKeys::TotalMoney) ? Preferences::getInt(PreferenceKeys::TotalMoney) : 0;
  showTotal();
}

// The total is stored on each change, so no separate save step is needed: 50 followed by
// AddMoney(-20) stores 30.
void ScoreManager::AddMoney(int money) {
  totalMoney += money;
  Preferences::setInt(PreferenceKeys::TotalMoney, totalMoney);
  showTotal();
}

void ScoreManager::showTotal() {
  if (engine::ui::Text* label = scoreText.get()) label->setText(std::to_string(totalMoney));
}

void game::detail::registerScoreManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<ScoreManager>(registry, "ScoreManager", [](auto& t) {
    ScoreManager::describeSingletonFields(t);
    t.field("totalMoney", &ScoreManager::totalMoney);
    t.field("scoreText", &ScoreManager::scoreText);
  });
}
