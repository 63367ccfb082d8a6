/*
 * Keeps the application-wide settings and quit flags in one AppState, built the first time app()
 * is called, and the static methods read or change that shared state. quit() only records a
 * request; the quit notice goes out when notifyQuitting() is called.
 */
#include "engine/scene/application.hpp"

namespace engine {
namespace {
struct AppState {
  int targetFrameRate = -1;
  bool fullscreen = false;
  std::string platformOverride;
  bool quitting = false;
  bool quitRequested = false;
  std::string dataPath;
  Event<bool> pause;
  Event<> quit;
};
AppState& app() {
  static AppState s;
  return s;
}
}  // namespace

int Application::targetFrameRate() { return app().targetFrameRate; }
void Application::setTargetFrameRate(int framesPerSecond) { app().targetFrameRate = framesPerSecond; }
bool Application::fullscreen() { return app().fullscreen; }
void Application::setFullscreen(bool fullscreen) { app().fullscreen = fullscreen; }
// An empty override stands for "none", so clearing it brings "desktop" back.
std::string Application::platform() { return app().platformOverride.empty() ? "desktop" : app().platformOverride; }
void Application::setPlatformOverride(std::string platform) { app().platformOverride = std::move(platform); }
bool Application::isQuitting() { return app().quitting; }
void Application::quit() { app().quitRequested = true; }
bool Application::quitRequested() { return app().quitRequested; }
Event<bool>& Application::pauseNotice() { return app().pause; }
Event<>& Application::quitNotice() { return app().quit; }
void Application::notifyQuitting() {
  // Lets the notice go out once. The flag is set before the event is raised, so handlers see
  // isQuitting() as true and a nested call returns here.
  if (app().quitting) return;
  app().quitting = true;
  app().quit.raise();
}
void Application::reset() {
  // Clearing `quitting` lets notifyQuitting() raise again. The persistent data path keeps its
  // value.
  AppState& s = app();
  s.targetFrameRate = -1;
  s.fullscreen = false;
  s.platformOverride.clear();
  s.quitting = false;
  s.quitRequested = false;
  s.pause.clear();
  s.quit.clear();
}
const std::string& Application::persistentDataPath() { return app().dataPath; }
void Application::setPersistentDataPath(std::string path) { app().dataPath = std::move(path); }

}  // namespace engine
