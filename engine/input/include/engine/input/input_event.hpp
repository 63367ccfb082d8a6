#pragma once
// InputEvent: one raw event as a host saw it (a window's event pump, the browser, a scripted finger, a replayed
// recording). Hosts only queue these into Input; the world's input phase applies them in order, so every frame
// sees the events that arrived before it, all at the same point of the frame.
#include <cstdint>

#include "engine/input/key.hpp"
#include "engine/math/types.hpp"

namespace engine {

enum class InputEventKind : std::uint8_t {
  PointerDown,  // id, position
  PointerMove,  // id, position
  PointerUp,    // id, position
  KeyDown,      // key (gamepad buttons are keys too: Key::PadA, ...)
  KeyUp,        // key
  StickMove,    // a game controller's left stick: position in -1..1 per axis, y up
  Screen,       // the drawable changed size: position = (width, height) in pixels
  FocusLost,    // the window went to the background: everything held is let go
  FocusGained,
};

struct InputEvent {
  InputEventKind kind = InputEventKind::PointerMove;
  int id = 0;  // pointer id (0 the mouse, fingers from 1)
  Vec2 position{0.0f, 0.0f};
  Key key = Key::Unknown;

  static InputEvent pointerDown(int id, Vec2 at) { return {InputEventKind::PointerDown, id, at, Key::Unknown}; }
  static InputEvent pointerMove(int id, Vec2 at) { return {InputEventKind::PointerMove, id, at, Key::Unknown}; }
  static InputEvent pointerUp(int id, Vec2 at) { return {InputEventKind::PointerUp, id, at, Key::Unknown}; }
  static InputEvent keyDown(Key key) { return {InputEventKind::KeyDown, 0, Vec2(0.0f), key}; }
  static InputEvent keyUp(Key key) { return {InputEventKind::KeyUp, 0, Vec2(0.0f), key}; }
  static InputEvent stick(Vec2 value) { return {InputEventKind::StickMove, 0, value, Key::Unknown}; }
  static InputEvent screen(int width, int height) {
    return {InputEventKind::Screen, 0, Vec2(static_cast<float>(width), static_cast<float>(height)), Key::Unknown};
  }
  static InputEvent focus(bool gained) {
    return {gained ? InputEventKind::FocusGained : InputEventKind::FocusLost, 0, Vec2(0.0f), Key::Unknown};
  }
  bool isPointer() const {
    return kind == InputEventKind::PointerDown || kind == InputEventKind::PointerMove ||
           kind == InputEventKind::PointerUp;
  }
  bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
