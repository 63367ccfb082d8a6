/*
 * Keeps a button's sprite in step with the stored haptics setting. Enabling draws the sprite and
 * attaches the click handler; a click writes the flipped setting and redraws. UpdateButton reads
 * the setting from StorageManager instead of keeping a copy, so the write has to come first.
 */
#include "game/core/TogVib.hpp"

#include <string>

#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/core/StorageManager.hpp"
#include "game/type_registration.hpp"

void TogVib::onEnable() {
  // Redrawn on each enable, because the setting may have changed while this was disabled.
  UpdateButton();
  if (engine::ui::Button* button = m_Button.get()) {
    button->onClick().addListener(this, &TogVib::OnButtonPress);
  } else {
    reportMissing("m_Button");
  }
}

void TogVib::onDisable() {
  if (engine::ui::Button* button = m_Button.get()) button->onClick().removeAllListeners();
}

void TogVib::OnButtonPress() {
  StorageManager* storage = StorageManager::Instance();  // null only while the application quits
  if (!storage) return;
  storage->setHapticsOn(!storage->HapticsOn());
  UpdateButton();
}

void TogVib::UpdateButton() {
  engine::ui::Image* image = m_ButtonSprite.get();
  if (!image) return reportMissing("m_ButtonSprite");
  const StorageManager* storage = StorageManager::Instance();
  if (storage) image->setSprite(storage->HapticsOn() ? m_OnSprite : m_OffSprite);
}

// Only stores the values: the click listener and the sprite follow at the next onEnable.
void TogVib::setWidgets(engine::ui::Image* image, engine::ui::Button* button, const engine::ui::Sprite& on,
                        const engine::ui::Sprite& off) {
  m_ButtonSprite = image;
  m_Button = button;
  m_OnSprite = on;
  m_OffSprite = off;
}

void TogVib::reportMissing(std::string_view field) {
  // One flag serves both fields, so a component logs at most one message, for whichever it finds
  // missing first.
  if (reportedMissing_) return;
  reportedMissing_ = true;
  engine::log::error("TogVib on '" + sceneObject().name() + "': " + std::string(field) + " is not set");
}

void game::detail::registerTogVibTypes(engine::TypeRegistry& registry) {
  engine::registerType<TogVib>(registry, "TogVib", [](auto& t) { TogVib::describeFields(t); });
}
