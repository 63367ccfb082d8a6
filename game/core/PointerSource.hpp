#pragma once
// PointerSource: the primary pointer (the first touch, or the mouse's main button) and the screen width, as the
// game's input manager reads them. The host installs the source it feeds; until then a source with no pointer
// stands in (never pressed, at the origin, 1080 pixels wide). Positions are screen pixels.
// Main thread only; the installed source must outlive its installation.
#include "engine/math/types.hpp"

class PointerSource {
 public:
  virtual ~PointerSource() = default;

  virtual bool pointerDown() const = 0;  // went down this frame
  virtual bool pointerHeld() const = 0;  // pressed now, including the frame it went down
  virtual bool pointerUp() const = 0;    // released this frame (then not held)
  virtual engine::Vec2 pointerPosition() const = 0;
  virtual float screenWidth() const = 0;

  // The installed source, or the stand-in.
  static PointerSource& current();
  // nullptr returns to the stand-in.
  static void install(PointerSource* source);
};

// A source whose state the caller sets (tests, scripted play).
class ScriptedPointerSource : public PointerSource {
 public:
  bool pointerDown() const override { return down; }
  bool pointerHeld() const override { return held; }
  bool pointerUp() const override { return up; }
  engine::Vec2 pointerPosition() const override { return position; }
  float screenWidth() const override { return width; }

  // Next frame's state: a press at `at` (down and held), a hold or move to `at`, or a release at `at`.
  void press(engine::Vec2 at) { set(true, true, false, at); }
  void hold(engine::Vec2 at) { set(false, true, false, at); }
  void release(engine::Vec2 at) { set(false, false, true, at); }
  void idle() { set(false, false, false, position); }

  bool down = false;
  bool held = false;
  bool up = false;
  engine::Vec2 position{0.0f};
  float width = 1080.0f;

 private:
  void set(bool isDown, bool isHeld, bool isUp, engine::Vec2 at) {
    down = isDown;
    held = isHeld;
    up = isUp;
    position = at;
  }
};
