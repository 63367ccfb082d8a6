#pragma once
// Application settings and notices, as a phone build would expose them. The host (window or headless) reads the
// target frame rate and raises the notices.
#include <string>

#include "engine/scene/event.hpp"

namespace engine {

struct Application {
  // Frames per second the host aims for; -1 means the platform default.
  static int targetFrameRate();
  static void setTargetFrameRate(int framesPerSecond);
  // Whether the game wants the whole screen. A windowed host applies changes at the start of the next frame and
  // writes the window's own changes (a key, the window manager) back here; other hosts only keep the value.
  static bool fullscreen();
  static void setFullscreen(bool fullscreen);
  // "desktop" here; a phone build answers "android" or "ios". Overridable for tests.
  static std::string platform();
  static void setPlatformOverride(std::string platform);
  static bool isQuitting();
  // Asks the host to end the main loop after the current frame.
  static void quit();
  static bool quitRequested();
  // Raised by the host: pause(true) when the app loses focus or is suspended, pause(false) when it returns.
  static Event<bool>& pauseNotice();
  // Raised once, before the world is torn down.
  static Event<>& quitNotice();
  // The host calls this when quitting: sets isQuitting and raises the quit notice.
  static void notifyQuitting();
  // Back to start-up values (tests).
  static void reset();
  // Folder for persistent data (the host sets it from --data-dir and the environment).
  static const std::string& persistentDataPath();
  static void setPersistentDataPath(std::string path);
};

}  // namespace engine
