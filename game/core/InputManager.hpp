#pragma once
// InputManager: turns the primary pointer of the process's input (engine::CurrentInput, applied by the world's
// input phase before any onUpdate) into drag vectors every frame (the creature steers by Drag and IsInputDown).
// Vectors are screen pixels; z stays 0.
//
// Every frame, in this order:
//   1. pointer went down: the press point and the last position become the pointer position;
//   2. pointer pressed (the down frame included): m_Drag = position - press point; m_DeltaDrag = position -
//      last position; m_DampedDrag += m_DeltaDrag x sensitivity; last position = position;
//   3. pointer released this frame: m_DeltaDrag = 0;
//   4. always: m_Drag and m_DampedDrag decay by 0.9.
// So while held, Drag is 0.9 x the offset from the press point; after release it shrinks by 0.9 per frame.
// The decay is per frame, not per second. Readers running before it in a frame see the previous frame's values.
//
// The UI takes the pointer first: a press that goes down on a UI raycast target (a button, a card, a panel) other
// than a joystick belongs to the UI until it is released. The input phase decides that once, when it hands the
// press to the UI (Input::pointerOnUi). Steps 1 to 3 skip such a press, so it makes no drag, and IsInputDown reads
// false for it; the decay still runs. The joystick is the game's own steering surface and never claims a press.
// Without a UI event system no press is claimed.
//
// Keys and a game controller steer too, as a held drag of kKeyDragShare x the smaller screen side would: W/A/S/D
// always, the arrow keys while no panel takes them (KeyboardPlay), a controller's left stick past kStickDeadZone.
// While they steer, Drag is 0.9 x that offset in their direction and IsInputDown is true; letting go decays the
// drag as a release does. A pointer held off the UI wins over them. Nothing steers while the pause panel is up.
#include "engine/math/types.hpp"
#include "game/core/KeyboardPlay.hpp"
#include "game/core/Singleton.hpp"

class InputManager : public Singleton<InputManager> {
 public:
  static constexpr float kDecayPerFrame = 0.9f;
  // RatioDrag divides by the screen width and then by this.
  static constexpr float kRatioWidthShare = 0.8f;

  // Steering keys: the drag's length as a share of the smaller screen side; the stick's dead zone.
  static constexpr float kKeyDragShare = 0.2f;
  static constexpr float kStickDeadZone = 0.2f;

  void onUpdate() override;
  void onDestroy() override;
  // Escape's pause panel and the panels' keyboard focus.
  const KeyboardPlay& keyboard() const { return m_Keyboard; }

  engine::Vec3 Drag() const { return m_Drag * m_Sensitivity; }
  // This frame's movement as a share of 0.8 screen widths, without sensitivity.
  engine::Vec3 RatioDrag() const;
  engine::Vec3 DampedDrag() const { return m_DampedDrag * m_Sensitivity; }
  engine::Vec3 DeltaDrag() const { return m_DeltaDrag * m_Sensitivity; }
  bool IsInputDown() const;
  // Whether the current press went down on the UI (see above).
  bool IsPressOnUi() const { return m_PressOnUi; }
  engine::Vec3 TouchPosition() const;

  // Authored scale of the drag values (1 unless the scene says otherwise).
  float m_Sensitivity = 1.0f;

 private:
  engine::Vec3 m_Drag{0.0f};
  engine::Vec3 m_DampedDrag{0.0f};
  engine::Vec3 m_DeltaDrag{0.0f};
  engine::Vec3 m_LastInputPosition{0.0f};
  engine::Vec3 m_InputDownPosition{0.0f};
  bool m_PressOnUi = false;
  bool m_KeySteering = false;
  KeyboardPlay m_Keyboard;

  // The keys' and the stick's direction this frame, length up to 1.
  engine::Vec2 steering(const engine::Input& input) const;
};
