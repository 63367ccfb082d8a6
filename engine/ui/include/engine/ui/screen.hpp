#pragma once
// UiScreen: the facts about the screen that the UI needs from the host, as plain values. The host sets them on the
// world's UiEventSystem (setScreen) at start-up and whenever the window or the device orientation changes.
#include "engine/ui/rect.hpp"

namespace engine::ui {

struct UiScreen {
  int width = 0;   // pixels
  int height = 0;  // pixels
  // The part of the screen free of notches and rounded corners, in pixels, origin bottom-left. It lies within
  // (0, 0, width, height); a screen without a notch has exactly that rectangle.
  Rect safeArea{};

  Rect pixelRect() const { return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}; }
  friend bool operator==(const UiScreen&, const UiScreen&) = default;
};

}  // namespace engine::ui
