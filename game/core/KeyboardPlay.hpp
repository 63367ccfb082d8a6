#pragma once
// KeyboardPlay: playing without touching the screen, for InputManager (which owns it and runs it first in its
// update, so it sees the frame's keys before the creature steers).
//
// Focus: while a panel is open, the arrow keys and a controller's D-pad move a focus frame over its buttons (to the
// nearest button in that direction) and Enter, Space or the controller's A button presses the focused one. A panel
// is the topmost canvas (highest sort order) holding an active, interactable Button, except the HUD's own canvas
// (sort order 0: its gear is no panel; the pause panel reaches the settings). The frame shows from the first such
// key until the next pointer press; the focus starts on the panel's first button.
//
// Pause: Escape or the controller's Start opens a pause panel over the game (Resume, Settings, Quit) and stops game
// time (time scale 0, the scale before is restored on resume); Escape, Start or the controller's B button on it
// resumes. Settings opens the game's settings panel in place of the pause panel, which comes back when the
// settings close. Quit asks the host to end (it saves as at any quit).
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class Input;
class SceneObject;
class World;
namespace ui {
class Button;
}
}  // namespace engine

class KeyboardPlay {
 public:
  // Sort order of the pause panel's canvas and of the focus frame's: above every authored canvas.
  static constexpr int kPauseSortOrder = 90;
  static constexpr int kFocusSortOrder = 95;

  // Once a frame, before steering.
  void update(engine::World& world, const engine::Input& input);
  // The arrow keys went to the open panel's focus this frame (so they do not steer).
  bool arrowsTaken() const { return arrowsTaken_; }
  bool paused() const { return paused_; }
  // The button the focus is on, or null.
  engine::ui::Button* focused() const;
  // Ends a pause (time scale back) without waiting for a frame: the owner's destruction.
  void resume();

 private:
  void pause(engine::World& world, const engine::Input& input);
  void buildPausePanel(engine::World& world, const engine::Input& input);
  void openSettings(engine::World& world);
  std::vector<engine::ui::Button*> panelButtons(engine::World& world) const;
  void moveFocus(const std::vector<engine::ui::Button*>& buttons, engine::Vec2 direction);
  void showFrame(engine::World& world, const engine::Input& input, engine::ui::Button* button);

  bool arrowsTaken_ = false;
  bool keyboardMode_ = false;
  bool paused_ = false;
  bool inSettings_ = false;
  float savedTimeScale_ = 1.0f;
  engine::Ref<engine::ui::Button> focus_;
  engine::Ref<engine::SceneObject> pausePanel_;
  engine::Ref<engine::SceneObject> settingsPanel_;  // the settings' own panel while it is open from the pause
  engine::Ref<engine::SceneObject> frame_;          // the focus frame's canvas
  std::vector<engine::Ref<engine::SceneObject>> bars_;
};
