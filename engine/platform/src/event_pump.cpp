/*
 * Turns the SDL event queue into the engine's own events, in the order SDL delivers them, and
 * keeps in the context what one SDL event alone does not tell. That state covers the mouse button,
 * the finger-to-id map, the open controllers and the last stick position, and it lasts from one
 * poll to the next. Small helpers translate keys, buttons, axis values and finger ids, while the
 * pump flips y and scales mouse points to drawable pixels. The first poll with a window also
 * starts controller support. Input that has no engine counterpart is dropped.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "context_impl.hpp"
#include "engine/log/log.hpp"

namespace engine::platform {

namespace {

// Physical key positions, so W/A/S/D stay under the left hand on any keyboard layout.
Key keyFromScancode(SDL_Scancode code) {
  // Both Return and the keypad's Enter give the same key, so callers cannot tell them apart.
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
  // SDL numbers 1 to 9 consecutively with 0 after 9, which is why 0 has its own case above. The
  // sum needs Digit1 to Digit9 to be consecutive in Key as well: for the 4 key it is Digit1 + 3.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  }
  return Key::Unknown;
}

Key keyFromControllerButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    default: return Key::Unknown;
  }
}

// Sint16 reaches -32768, which divided by 32767 falls just below -1; the clamp keeps the result
// within -1..1.
float axisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// Gives a finger the id it already holds, or else the smallest free one from 1 up. With ids 1 and
// 3 in use, candidate 1 is taken, 2 is free and the new finger gets 2. The break leaves the loop
// before ++candidate runs, so the free number is the one stored.
int allocateTouchId(std::map<SDL_FingerID, int>& ids, SDL_FingerID finger) {
  if (auto it = ids.find(finger); it != ids.end()) return it->second;
  int candidate = 1;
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
  // Without an SDL window, as with the EGL backend, there is no queue to read and controllers are
  // not started either.
  if (impl.window == nullptr) return events;
  int windowWidth = 1;
  int windowHeight = 1;
  SDL_GetWindowSize(impl.window, &windowWidth, &windowHeight);
  impl.drawableSizeFromWindow();
  // Mouse coordinates come in window points; the drawable may have more pixels (high DPI).
  const float scaleX = static_cast<float>(impl.width) / static_cast<float>(std::max(windowWidth, 1));
  // With a 540x960 point window and a 1080x1920 drawable both scales are 2, so a click at (100,
  // 100) becomes (200, 1920 - 200) = (200, 1720).
  const float scaleY = static_cast<float>(impl.height) / static_cast<float>(std::max(windowHeight, 1));
  const float height = static_cast<float>(impl.height);
  auto mousePosition = [&](int x, int y) {
    return Vec2(static_cast<float>(x) * scaleX, height - static_cast<float>(y) * scaleY);
  };
  // SDL gives finger positions as fractions 0..1 of the window, so they are multiplied by the
  // drawable size directly and need no point-to-pixel scale.
  auto touchPosition = [&](float nx, float ny) {
    return Vec2(nx * static_cast<float>(impl.width), height - ny * height);
  };

  // Tried once per context: a failure is logged and not repeated on later polls. The result is
  // kept because the destructor may only quit the subsystem if this call started it.
  if (!impl.controllersStarted) {
    impl.controllersStarted = true;
    impl.controllersAvailable = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl.controllersAvailable) log::warning(std::string("No game controllers: ") + SDL_GetError());
  }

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
        // Remembered across polls because motion events take their pressed flag from it.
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
        // The id is released only after it was copied into the event, so the PointerUp still names
        // the right pointer and the next finger down can reuse the number.
        if (sdl.type == SDL_FINGERUP) impl.touchIds.erase(sdl.tfinger.fingerId);
        events.push_back(event);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        event.key = keyFromScancode(sdl.key.keysym.scancode);
        if (event.key == Key::Unknown) break;
        event.type = sdl.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        // Held keys keep sending KeyDown with repeat set; a caller that wants single presses has
        // to check the flag.
        event.repeat = sdl.key.repeat != 0;
        events.push_back(event);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, but for a removed one it is the instance
        // id. The map is therefore keyed by instance id, so that the removal case can find the
        // entry.
        if (SDL_GameController* controller = SDL_GameControllerOpen(sdl.cdevice.which)) {
          const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
          if (impl.controllers.count(id) != 0) {
            SDL_GameControllerClose(controller);  // reported twice: keep the first
          } else {
            impl.controllers[id] = controller;
            const char* name = SDL_GameControllerName(controller);
            log::info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
          }
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = impl.controllers.find(sdl.cdevice.which); it != impl.controllers.end()) {
          SDL_GameControllerClose(it->second);
          impl.controllers.erase(it);
          log::info("Game controller disconnected");
          // Nothing stays held by a controller that is gone.
          impl.stick = Vec2(0.0f);
          event.type = EventType::StickMoved;
          event.position = impl.stick;
          events.push_back(event);
          // A KeyUp goes out for each pad key whether or not it was down, so receivers must accept
          // a release without a press.
          for (Key key : {Key::PadA, Key::PadB, Key::PadStart, Key::PadUp, Key::PadDown, Key::PadLeft, Key::PadRight}) {
            Event up;
            up.type = EventType::KeyUp;
            up.key = key;
            events.push_back(up);
          }
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        event.key = keyFromControllerButton(sdl.cbutton.button);
        if (event.key == Key::Unknown) break;
        event.type = sdl.type == SDL_CONTROLLERBUTTONDOWN ? EventType::KeyDown : EventType::KeyUp;
        events.push_back(event);
        break;
      case SDL_CONTROLLERAXISMOTION:
        // SDL reports one axis at a time. The other axis is kept in impl.stick, so each StickMoved
        // carries the full position; other sticks and triggers are ignored.
        if (sdl.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
          impl.stick.x = axisValue(sdl.caxis.value);
        } else if (sdl.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          impl.stick.y = -axisValue(sdl.caxis.value);  // SDL's y points down
        } else {
          break;
        }
        event.type = EventType::StickMoved;
        event.position = impl.stick;
        events.push_back(event);
        break;
      default: break;
    }
  }
  return events;
}

}  // namespace engine::platform
