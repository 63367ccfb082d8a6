#pragma once
// VariableJoystick: the on-screen joystick shown while the player hunts, in one of three modes:
//   Fixed     the background stays where it was authored (shown only if the base's visible flag is set);
//   Floating  the background is hidden until a touch, then stands under the finger until release;
//   Dynamic   as Floating, and the background also slides after a finger that pulls beyond moveThreshold radii.
// A touch-down computes its input against the background's previous place: the background moves under the finger
// at the end of that frame (SetAnchoredPosition), which logs the new anchored position.
#include "engine/math/types.hpp"
#include "engine/scene/routine.hpp"
#include "engine/ui/joystick.hpp"

enum class JoystickType { Fixed = 0, Floating = 1, Dynamic = 2 };

class VariableJoystick : public engine::ui::Joystick {
 public:
  // How far out, in background radii, the handle may go in Dynamic mode before the background follows; >= 0.
  float moveThreshold = 1.0f;
  JoystickType joystickType = JoystickType::Fixed;
  // The background's anchored position as authored, read before the first frame.
  engine::Vec2 fixedPosition{0.0f, 0.0f};

  float MoveThreshold() const { return moveThreshold; }
  // Stores the absolute value.
  void SetMoveThreshold(float value);

  // Fixed: back at fixedPosition, shown after the visible flag. Floating and Dynamic: hidden until a touch.
  void SetMode(JoystickType type);
  // The routine (not started) that, at the end of the current frame, puts the background under the event's
  // pointer and logs its new anchored position.
  engine::Routine SetAnchoredPosition(engine::ui::PointerEventData eventData);

  void onStart() override;
  void onPointerDown(const engine::ui::PointerEventData& event) override;
  void onPointerUp(const engine::ui::PointerEventData& event) override;

 protected:
  void handleInput(float magnitude, const engine::Vec2& normalised, const engine::Vec2& radius) override;

 private:
  void showBackground(bool shown);
};
