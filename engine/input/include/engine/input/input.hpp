#pragma once
// Input: what the player did this frame, as the game reads it. The host feeds it, the game queries it.
//
// Frame contract:
//   0. between frames the host queues the raw events it receives (queue()); nothing the game reads changes;
//   1. the world's input phase calls beginFrame(dt) once: it ends the touches released last frame and clears every
//      "this frame" flag;
//   2. it then applies the queued events in the order they happened (any number, including a press and a release
//      of the same pointer or key within one frame: both are reported), hands the pointer events to the UI and
//      marks the presses the UI took (markPointerOnUi);
//   3. the game queries. Queries never change what another query in the same frame returns.
// Code without a world (tests, tools) may call beginFrame and the on...() functions itself.
//
// Pointers:
// - Every pressed pointer is a touch: the mouse's left button has id 0, fingers have ids from 1 up.
//   touch(0) is the pointer held longest; releases keep their slot, with phase Ended, until the next frame.
// - The primary pointer is the first pointer pressed while none was primary. It stays primary until it is
//   released, even if other fingers come and go; when it lifts, the next press becomes primary (a finger
//   already down does not take over, so the game never sees a press that did not happen).
// - pointerPosition() follows the primary pointer while it is held; otherwise it follows the last pointer
//   event of any kind (a mouse hovering included).
// - A press the UI took (it went down on a raycast target other than a joystick) is marked on its touch, and
//   pointerOnUi() says so for the primary pointer from its press to its release frame: such a press is the UI's.
//
// Game controller: the left stick's last reported value (stick()), and its buttons as keys (Key::PadA, ...).
//
// Keys, buttons, axes:
// - Key auto-repeat presses of a held key are ignored, so keyDown() is true once per press.
// - Named buttons: "Jump" = Space. Named axes: "Horizontal" = Left/A negative, Right/D positive;
//   "Vertical" = Down/S negative, Up/W positive. Opposite keys held together cancel out.
// - axis() moves towards the keys' target (-1, 0 or 1) at 3 units/s and falls back to 0 at 3 units/s once
//   the keys are released; when the target flips sign the value snaps to 0 first. It stays in -1..1.
//   axisRaw() is the target itself, at once. An axis advances exactly once per frame with that frame's dt,
//   using the keys as they are after the frame's events, whether or not the game reads it that frame.
// - An unknown axis or button name is bad content: it is logged once per name and reads as 0 / false.
//
// Positions are screen pixels with y up and the origin at the bottom-left. Not thread-safe.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/input/key.hpp"
#include "engine/input/screen.hpp"
#include "engine/input/touch.hpp"
#include "engine/math/types.hpp"

namespace engine {

class Input {
 public:
  // Axis tuning, in units per second.
  static constexpr float kAxisSensitivity = 3.0f;
  static constexpr float kAxisGravity = 3.0f;

  Input() = default;

  // --- Queued by the host between frames, applied by the world's input phase.
  void queue(const InputEvent& event) { queued_.push_back(event); }
  // The events queued since the last frame's input phase took them, oldest first.
  const std::vector<InputEvent>& queued() const { return queued_; }
  void clearQueued() { queued_.clear(); }
  // Hands the queued events to `out` (its old content is dropped) and leaves the queue empty, keeping both
  // buffers' memory so a steady stream of events allocates nothing.
  void takeQueued(std::vector<InputEvent>& out);
  // Applies one event as the matching on...() call does. Screen sets the screen size; FocusLost releases all.
  void apply(const InputEvent& event);
  // Takes and applies every queued event, for code without a world (tests, tools); the world's input phase does
  // this itself, handing pointer events to the UI in between.
  void applyQueued();
  // The UI took the press of pointer `id` (its newest touch with that id); called right after applying the press.
  void markPointerOnUi(int id);

  // --- Applied directly (the input phase, and tests without a world).
  // Starts a frame lasting `deltaSeconds` (>= 0): the game time step that drives the axes.
  void beginFrame(float deltaSeconds);
  void onPointerDown(int id, const Vec2& position);
  // A move of a pointer that is not pressed (a hovering mouse) only updates pointerPosition().
  void onPointerMove(int id, const Vec2& position);
  // A release of a pointer that is not pressed is ignored.
  void onPointerUp(int id, const Vec2& position);
  void onKeyDown(Key key);
  void onKeyUp(Key key);
  // Releases every pointer and key now, as if the player let go (the host calls this when focus is lost,
  // so nothing stays stuck down while the game is in the background).
  void releaseAll();

  // --- Primary pointer.
  bool pointerDown() const { return primaryDown_; }  // pressed this frame
  bool pointerHeld() const { return primaryId_.has_value(); }
  bool pointerUp() const { return primaryUp_; }  // released this frame
  Vec2 pointerPosition() const { return pointerPosition_; }
  // The primary pointer's press went down on the UI: true from its press to its release frame.
  bool pointerOnUi() const { return primaryOnUi_; }

  // --- Game controller.
  // The left stick, -1..1 per axis with y up; zero without a controller.
  Vec2 stick() const { return stick_; }

  // --- Touches: every pointer pressed now or released this frame, oldest first.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // index in [0, touchCount()); asserts otherwise.
  const Touch& touch(int index) const;

  // --- Keys.
  bool keyDown(Key key) const { return keys_[index(key)].down; }
  bool keyHeld(Key key) const { return keys_[index(key)].held; }
  bool keyUp(Key key) const { return keys_[index(key)].up; }

  // --- Named buttons and axes (see the contract above).
  bool buttonDown(std::string_view name) const;
  bool buttonHeld(std::string_view name) const;
  bool buttonUp(std::string_view name) const;
  float axis(std::string_view name) const;
  float axisRaw(std::string_view name) const;

  // --- Screen, set by the host.
  void setScreenSize(const Vec2& pixels);
  Vec2 screenSize() const { return screenSize_; }
  ScreenOrientation orientation() const { return orientationOf(screenSize_); }
  // The part of the screen free of notches and rounded corners. The whole screen unless set; a set area
  // stays as given (also across resizes) until clearSafeArea().
  ScreenRect safeArea() const;
  void setSafeArea(ScreenRect area) { safeArea_ = area; }
  void clearSafeArea() { safeArea_.reset(); }

 private:
  struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  enum class NamedAxis { Horizontal, Vertical };

  // A value outside the enum (a bad cast by a host) reads as Key::Unknown rather than out of bounds.
  static std::size_t index(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyCount ? i : 0;
  }
  Touch* findHeldTouch(int id);
  float axisTarget(NamedAxis axis) const;
  std::optional<NamedAxis> findAxis(std::string_view name) const;
  const KeyState* findButton(std::string_view name) const;
  void reportUnknown(std::string_view kind, std::string_view name) const;
  // Applies this frame's axis step if it has not been applied yet.
  void settleAxes() const;

  std::array<KeyState, kKeyCount> keys_{};
  std::vector<Touch> touches_;
  std::optional<int> primaryId_;
  bool primaryDown_ = false;
  bool primaryUp_ = false;
  bool primaryOnUi_ = false;
  Vec2 pointerPosition_{0.0f, 0.0f};
  Vec2 stick_{0.0f, 0.0f};
  std::vector<InputEvent> queued_;

  float deltaSeconds_ = 0.0f;
  // Axes advance lazily (on the first read of a frame, or at the next beginFrame), so the step sees the
  // frame's events; hence mutable state behind const queries.
  mutable std::array<float, 2> axisValues_{};
  mutable bool axisStepPending_ = false;
  mutable std::set<std::string, std::less<>> reportedNames_;

  Vec2 screenSize_{0.0f, 0.0f};
  std::optional<ScreenRect> safeArea_;
};

}  // namespace engine
