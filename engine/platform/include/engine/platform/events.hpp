#pragma once
// Plain events from the host's event pump. Positions are screen pixels of the drawable with y up
// (origin bottom-left), so they compare directly with viewport and UI coordinates.
#include <cstdint>

#include "engine/input/key.hpp"
#include "engine/math/types.hpp"

namespace engine::platform {

// The keys the game asks about (the input module's list); every other key is dropped by the pump.
using Key = engine::Key;

enum class EventType : std::uint8_t {
  QuitRequested,
  Resized,    // width/height: new drawable size in pixels
  FocusLost,  // the game pauses on this, as a phone app does when sent to the background
  FocusGained,
  PointerDown,  // pointerId, position
  PointerMove,
  PointerUp,
  KeyDown,  // key, repeat; a game controller's buttons come as keys too (Key::PadA, ...)
  KeyUp,
  StickMoved,  // position: a game controller's left stick, -1..1 per axis, y up (zero when it is unplugged)
};

// Pointer ids: the mouse (left button) is 0; touches get the smallest free id from 1 up while their
// finger stays down, so ids are small and reused like a phone's touch indices.
inline constexpr int kMousePointerId = 0;

struct Event {
  EventType type = EventType::QuitRequested;
  int pointerId = kMousePointerId;
  Vec2 position{0.0f, 0.0f};
  // For PointerMove: whether the pointer is pressed (a mouse can move without its button held).
  bool pressed = false;
  int width = 0;
  int height = 0;
  Key key = Key::Unknown;
  bool repeat = false;
};

}  // namespace engine::platform
