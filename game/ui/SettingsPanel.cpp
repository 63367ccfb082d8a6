/*
 * Connects the settings buttons to the preference store, the sound storage and the application.
 * Each change is stored and the labels are then redrawn by showValues, which reads the current
 * state afresh instead of being told what changed. onStart applies the stored fullscreen and
 * frame-rate choices, while sound is only read from StorageManager when needed.
 */
#include "game/ui/SettingsPanel.hpp"

#include <algorithm>
#include <string>

#include "engine/prefs/preferences.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"
#include "game/core/StorageManager.hpp"
#include "game/type_registration.hpp"

using engine::Application;
using engine::Preferences;

namespace {

// The preference uses 0 for no cap, whereas the application is given -1 for it; a negative stored
// value is treated the same way.
void applyFrameRateCap(int cap) { Application::setTargetFrameRate(cap > 0 ? cap : -1); }

}  // namespace

int SettingsPanel::frameRateCap() { return Preferences::getInt(kFrameRateCapKey, kDefaultFrameRateCap); }

void SettingsPanel::onStart() {
  // Applied only when a choice was stored. Without the key the window mode is left alone, and
  // likewise the frame rate below, although frameRateCap() would return 60.
  if (Preferences::hasKey(kFullscreenKey)) Application::setFullscreen(Preferences::getInt(kFullscreenKey) != 0);
  if (Preferences::hasKey(kFrameRateCapKey)) applyFrameRateCap(frameRateCap());
  showValues();
}

void SettingsPanel::Open() {
  // Filled in before the panel is activated, so it opens with current values.
  showValues();
  if (engine::SceneObject* p = panel.get()) p->setActive(true);
}

void SettingsPanel::Close() {
  if (engine::SceneObject* p = panel.get()) p->setActive(false);
}

void SettingsPanel::ToggleSound() {
  // Without a StorageManager nothing is toggled, and showValues falls back to showing the sound as
  // on.
  if (StorageManager* storage = StorageManager::Instance()) storage->setSoundOn(!storage->SoundOn());
  showValues();
}

void SettingsPanel::ToggleFullscreen() {
  // Toggles the mode the application reports, not the stored one, so the button works from the
  // actual state even if nothing was stored or the two differ.
  const bool on = !Application::fullscreen();
  Application::setFullscreen(on);
  Preferences::setInt(kFullscreenKey, on ? 1 : 0);
  showValues();
}

void SettingsPanel::NextFrameRateCap() {
  const auto at = std::find(kFrameRateCaps.begin(), kFrameRateCaps.end(), frameRateCap());
  // The steps run 30, 60, 120, 0 and back to 30. A stored value outside the table, such as 45,
  // also goes to 30. The test for a missing value must come first, because at + 1 may not be
  // formed from end().
  const int next = at == kFrameRateCaps.end() || at + 1 == kFrameRateCaps.end() ? kFrameRateCaps.front() : *(at + 1);
  Preferences::setInt(kFrameRateCapKey, next);
  applyFrameRateCap(next);
  showValues();
}

void SettingsPanel::showValues() {
  const StorageManager* storage = StorageManager::Instance();
  const bool sound = storage ? storage->SoundOn() : true;
  if (engine::ui::Text* t = soundLabel.get()) t->setText(sound ? "SOUND: ON" : "SOUND: OFF");
  if (engine::ui::Image* i = soundIcon.get()) i->setSprite(sound ? soundOnSprite : soundOffSprite);
  if (engine::ui::Text* t = fullscreenLabel.get()) {
    t->setText(Application::fullscreen() ? "FULLSCREEN: ON" : "FULLSCREEN: OFF");
  }
  if (engine::ui::Text* t = frameRateLabel.get()) {
    // The label tests cap > 0 just as applyFrameRateCap does, so the text and the applied rate
    // agree on what counts as no cap.
    const int cap = frameRateCap();
    t->setText(cap > 0 ? "FRAME RATE: " + std::to_string(cap) : "FRAME RATE: NO CAP");
  }
}

void game::detail::registerSettingsPanelTypes(engine::TypeRegistry& registry) {
  // Scene files wire buttons to these names.
  engine::ui::UiActions::define("Open", &SettingsPanel::Open);
  engine::ui::UiActions::define("Close", &SettingsPanel::Close);
  engine::ui::UiActions::define("ToggleSound", &SettingsPanel::ToggleSound);
  engine::ui::UiActions::define("ToggleFullscreen", &SettingsPanel::ToggleFullscreen);
  engine::ui::UiActions::define("NextFrameRateCap", &SettingsPanel::NextFrameRateCap);
  engine::registerType<SettingsPanel>(registry, "SettingsPanel", [](auto& t) {
    t.field("panel", &SettingsPanel::panel);
    t.field("soundIcon", &SettingsPanel::soundIcon);
    t.field("soundLabel", &SettingsPanel::soundLabel);
    t.field("fullscreenLabel", &SettingsPanel::fullscreenLabel);
    t.field("frameRateLabel", &SettingsPanel::frameRateLabel);
    t.field("soundOnSprite", &SettingsPanel::soundOnSprite);
    t.field("soundOffSprite", &SettingsPanel::soundOffSprite);
  });
}
