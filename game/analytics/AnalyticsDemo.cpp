/*
 * Drives a demo screen that reports level starts and results to analytics and keeps the current
 * level in the preferences, so it carries over between runs. The label is redrawn from the level
 * field after each change.
 */
#include "game/analytics/AnalyticsDemo.hpp"

#include <string>

#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "game/analytics/VorlanAnalytics.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/type_registration.hpp"

using engine::Preferences;
using VorlanLibrary::Core::VorlanAnalytics;

// On a first run it stores level 1 and then reads it back, so both cases go through the same read.
void AnalyticsDemo::onStart() {
  if (!Preferences::hasKey(PreferenceKeys::DemoLevel)) {
    level = 1;
    Preferences::setInt(PreferenceKeys::DemoLevel, 1);
  }
  level = Preferences::getInt(PreferenceKeys::DemoLevel, 0);
  RefreshLevel();
}

void AnalyticsDemo::RefreshLevel() {
  if (engine::ui::Text* label = LevelText.get()) label->setText("Level " + std::to_string(level));
}

void AnalyticsDemo::StartGame() { VorlanAnalytics::OnLevelStart(); }

// A loss is reported but leaves the level alone. A win at level 3 is reported first, then stores 4
// and shows "Level 4".
void AnalyticsDemo::FinishGame(bool win) {
  VorlanAnalytics::OnLevelComplete(win);
  if (!win) return;
  level += 1;
  Preferences::setInt(PreferenceKeys::DemoLevel, level);
  RefreshLevel();
}

void game::detail::registerAnalyticsDemoTypes(engine::TypeRegistry& registry) {
  engine::registerType<AnalyticsDemo>(registry, "AnalyticsDemo", [](auto& t) {
    t.field("StartButton", &AnalyticsDemo::StartButton);
    t.field("WinButton", &AnalyticsDemo::WinButton);
    t.field("FailButton", &AnalyticsDemo::FailButton);
    t.field("LevelText", &AnalyticsDemo::LevelText);
  });
}
