#pragma once
// SettingsPanel: the player's settings behind the gear on the HUD: sound on or off, fullscreen, and the frame-rate
// cap (haptics are switched by the panel's TogVib). Everything is kept in the preference store with the rest of
// the progress, and applied again at every scene load.
//
// - Sound: StorageManager::SoundOn ("_SoundOn"), which SoundManager reads before every effect.
// - Fullscreen: "Fullscreen" (int 0/1; absent: as the game was started), handed to the host through
//   Application::setFullscreen.
// - Frame-rate cap: "FrameRateCap" (int frames per second, 0 for none; absent: the game's own 60). The button
//   steps through kFrameRateCaps. Applied before the first frame, after GameManager has asked for its 60.
// The component sits on the gear (always shown); `panel` is the panel it opens and closes. Buttons call Open,
// Close, ToggleSound, ToggleFullscreen and NextFrameRateCap by name. Missing labels are skipped.
#include <array>
#include <string_view>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/sprite.hpp"

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class SettingsPanel : public engine::Component {
 public:
  static constexpr std::string_view kFullscreenKey = "Fullscreen";
  static constexpr std::string_view kFrameRateCapKey = "FrameRateCap";
  static constexpr int kDefaultFrameRateCap = 60;
  static constexpr std::array<int, 4> kFrameRateCaps{30, 60, 120, 0};

  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::ui::Image> soundIcon;
  engine::Ref<engine::ui::Text> soundLabel;
  engine::Ref<engine::ui::Text> fullscreenLabel;
  engine::Ref<engine::ui::Text> frameRateLabel;
  engine::ui::Sprite soundOnSprite;
  engine::ui::Sprite soundOffSprite;

  void onStart() override;

  void Open();
  void Close();
  void ToggleSound();
  void ToggleFullscreen();
  void NextFrameRateCap();

  // The stored cap (kDefaultFrameRateCap when absent); 0 means none.
  static int frameRateCap();

 private:
  void showValues();
};
