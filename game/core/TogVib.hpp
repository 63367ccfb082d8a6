#pragma once
// TogVib: the settings button that switches haptics on and off and shows the setting with one of two sprites and,
// when m_Label is set, as "HAPTICS: ON" or "HAPTICS: OFF" like the other settings.
//
// - When enabled: shows the current setting (m_OnSprite while StorageManager::HapticsOn, else m_OffSprite, on
//   m_ButtonSprite) and listens to m_Button's click.
// - A click flips HapticsOn (stored at once under "_HapticsOn") and shows the new setting.
// - When disabled: removes every run-time listener of m_Button's click, its own and any other code's; the
//   listeners authored with the scene stay.
// An unset image or button is reported once as an error naming the object; the rest still works.
#include <string_view>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/text.hpp"

class TogVib : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;

  void OnButtonPress();
  void UpdateButton();

  template <class Builder>
  static void describeFields(Builder& type) {
    type.field("m_ButtonSprite", &TogVib::m_ButtonSprite);
    type.field("m_Button", &TogVib::m_Button);
    type.field("m_OnSprite", &TogVib::m_OnSprite);
    type.field("m_OffSprite", &TogVib::m_OffSprite);
    type.field("m_Label", &TogVib::m_Label);
  }

  // Code-built scenes and tests set these in place of the scene file.
  void setWidgets(engine::ui::Image* image, engine::ui::Button* button, const engine::ui::Sprite& on,
                  const engine::ui::Sprite& off);

 private:
  void reportMissing(std::string_view field);

  engine::Ref<engine::ui::Image> m_ButtonSprite;
  engine::Ref<engine::ui::Button> m_Button;
  engine::ui::Sprite m_OnSprite;
  engine::ui::Sprite m_OffSprite;
  engine::Ref<engine::ui::Text> m_Label;  // optional
  bool reportedMissing_ = false;
};
