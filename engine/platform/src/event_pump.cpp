/*
 * Drains SDL's queue into the engine's own events, keeping the order in which SDL delivers them.
 * Pointer positions are converted to drawable pixels with y up, and scancodes to engine keys;
 * whatever has no counterpart is dropped. The held state of the mouse button and the finger ids
 * live in Impl, because a press and its release may arrive in different polls.
 */
#include <vector>

#include "context_impl.hpp"

namespace engine::platform {

namespace {

// Physical key positions, so W/A/S/D stay under the left hand on any keyboard layout.
Key keyFromScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_F3: return Key::F3;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_0: return Key::Digit0;
    default: break;
  }
  // Relies on both enums numbering 1 to 9 consecutively: SDL_SCANCODE_4 is 3 past SDL_SCANCODE_1
  // and so gives Digit1 + 3. SDL places 0 after 9, which is why it has its own case above.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  }
  return Key::Unknown;
}

// A finger already in the map keeps its id, so its down, move and up events all carry the same
// one.
int allocateTouchId(std::map<SDL_FingerID, int>& ids, SDL_FingerID finger) {
  if (auto it = ids.find(finger); it != ids.end()) return it->second;
  int candidate = 1;
  // Tries ids from 1 until no finger holds the candidate: with 1 and 3 in use it settles on 2. The
  // break leaves before the increment, so candidate is still the free id.
  for (bool taken = true; taken; ++candidate) {
    taken = false;
    for (const auto& [_, id] : ids) taken = taken || id == candidate;
    if (!taken) break;
  }
  ids[finger] = candidate;
  return candidate;
}

}  // namespace

std::vector<Event> GraphicsContext::pollEvents() {
  std::vector<Event> events;
  Impl& impl = *impl_;
  // A context without a window has no size to scale by, so it returns before any SDL call.
  if (impl.window == nullptr) return events;
  int windowWidth = 1;
  int windowHeight = 1;
  SDL_GetWindowSize(impl.window, &windowWidth, &windowHeight);
  impl.drawableSizeFromWindow();
  // Mouse coordinates come in window points; the drawable may have more pixels (high DPI).
  const float scaleX = static_cast<float>(impl.width) / static_cast<float>(std::max(windowWidth, 1));
  const float scaleY = static_cast<float>(impl.height) / static_cast<float>(std::max(windowHeight, 1));
  const float height = static_cast<float>(impl.height);
  // Scales points to pixels and flips y. For a 540 x 960 window with a 1080 x 1920 drawable, the
  // point (10, 100) becomes (20, 1720).
  auto mousePosition = [&](int x, int y) {
    return Vec2(static_cast<float>(x) * scaleX, height - static_cast<float>(y) * scaleY);
  };
  // SDL gives finger positions as fractions of the window, so they are multiplied by the drawable
  // size without the point scale: ny 0.25 at height 1920 gives y 1440.
  auto touchPosition = [&](float nx, float ny) {
    return Vec2(nx * static_cast<float>(impl.width), height - ny * height);
  };

  SDL_Event sdl;
  while (SDL_PollEvent(&sdl) != 0) {
    Event event;
    switch (sdl.type) {
      case SDL_QUIT:
        event.type = EventType::QuitRequested;
        events.push_back(event);
        break;
      case SDL_WINDOWEVENT:
        if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          impl.drawableSizeFromWindow();
          event.type = EventType::Resized;
          event.width = impl.width;
          event.height = impl.height;
          events.push_back(event);
        } else if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST || sdl.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          // Focus loss and minimising share this event, so the game may receive it twice in a row.
          event.type = EventType::FocusLost;
          events.push_back(event);
        } else if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || sdl.window.event == SDL_WINDOWEVENT_RESTORED) {
          event.type = EventType::FocusGained;
          events.push_back(event);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; the finger events below already report them.
        if (sdl.button.which == SDL_TOUCH_MOUSEID || sdl.button.button != SDL_BUTTON_LEFT) break;
        // Other buttons have already left the case, so this follows the left button alone; motion
        // events read it later to fill in pressed.
        impl.mouseDown = sdl.type == SDL_MOUSEBUTTONDOWN;
        event.type = impl.mouseDown ? EventType::PointerDown : EventType::PointerUp;
        event.pointerId = kMousePointerId;
        event.position = mousePosition(sdl.button.x, sdl.button.y);
        event.pressed = impl.mouseDown;
        events.push_back(event);
        break;
      case SDL_MOUSEMOTION:
        if (sdl.motion.which == SDL_TOUCH_MOUSEID) break;
        event.type = EventType::PointerMove;
        event.pointerId = kMousePointerId;
        event.position = mousePosition(sdl.motion.x, sdl.motion.y);
        event.pressed = impl.mouseDown;
        events.push_back(event);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        event.pointerId = allocateTouchId(impl.touchIds, sdl.tfinger.fingerId);
        event.position = touchPosition(sdl.tfinger.x, sdl.tfinger.y);
        event.type = sdl.type == SDL_FINGERDOWN ? EventType::PointerDown
                     : sdl.type == SDL_FINGERUP ? EventType::PointerUp
                                                : EventType::PointerMove;
        event.pressed = sdl.type != SDL_FINGERUP;
        // The id is freed only after it has been copied into the event, so the release still names
        // its finger and the next touch can reuse the number.
        if (sdl.type == SDL_FINGERUP) impl.touchIds.erase(sdl.tfinger.fingerId);
        events.push_back(event);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        event.key = keyFromScancode(sdl.key.keysym.scancode);
        if (event.key == Key::Unknown) break;
        event.type = sdl.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        // SDL sends further key-down events while a key is held; this flag tells them from the
        // first press.
        event.repeat = sdl.key.repeat != 0;
        events.push_back(event);
        break;
      default: break;
    }
  }
  return events;
}

}  // namespace engine::platform
