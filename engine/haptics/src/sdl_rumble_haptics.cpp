/*
 * Plays haptic patterns as controller rumble through SDL. play() and isSupported() both go through
 * Impl::current(), which keeps one open controller and searches for another when that one is gone.
 * If the subsystem did not start, it returns null and both calls stay harmless.
 */
#include "engine/haptics/sdl_rumble_haptics.hpp"

#include <SDL.h>

#include "engine/log/log.hpp"

namespace engine {

RumblePulse rumbleFor(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return {0, 12000, 15};
    case HapticPattern::Success: return {14000, 30000, 90};
    case HapticPattern::Warning: return {26000, 22000, 140};
    case HapticPattern::Failure: return {40000, 16000, 220};
    case HapticPattern::LightImpact: return {9000, 20000, 25};
    case HapticPattern::MediumImpact: return {26000, 30000, 40};
    case HapticPattern::HeavyImpact: return {52000, 36000, 60};
  }
  return {};
}

struct SdlRumbleHapticsBackend::Impl {
  bool subsystemStarted = false;
  SDL_GameController* controller = nullptr;  // owned: closed on detach and in the destructor

  void close() {
    if (controller != nullptr) SDL_GameControllerClose(controller);
    controller = nullptr;
  }

  // The attached controller with rumble, opening the first one found if needed.
  SDL_GameController* current() {
    if (!subsystemStarted) return nullptr;
    if (controller != nullptr && SDL_GameControllerGetAttached(controller) == SDL_TRUE) return controller;
    // Releases a detached controller before the search, which would otherwise overwrite its
    // handle.
    close();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      // The index runs over all joysticks, and some of them are not game controllers.
      if (SDL_IsGameController(i) != SDL_TRUE) continue;
      SDL_GameController* candidate = SDL_GameControllerOpen(i);
      if (candidate == nullptr) continue;
      if (SDL_GameControllerHasRumble(candidate) == SDL_TRUE) {
        controller = candidate;
        const char* name = SDL_GameControllerName(candidate);
        log::info(std::string("haptics: rumble on \"") + (name != nullptr ? name : "controller") + "\"");
        return controller;
      }
      // A controller without rumble is closed again, as only the chosen one is kept.
      SDL_GameControllerClose(candidate);
    }
    return nullptr;
  }
};

SdlRumbleHapticsBackend::SdlRumbleHapticsBackend() : impl_(std::make_unique<Impl>()) {
  // SDL returns 0 on success. The result is kept so that the destructor quits only what was
  // started.
  impl_->subsystemStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!impl_->subsystemStarted) {
    log::info(std::string("haptics: no game-controller support (") + SDL_GetError() + "), rumble is off");
  }
}

SdlRumbleHapticsBackend::~SdlRumbleHapticsBackend() {
  // The controller has to be closed while its subsystem is still running.
  impl_->close();
  if (impl_->subsystemStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumbleHapticsBackend::play(HapticPattern pattern) {
  SDL_GameController* controller = impl_->current();
  if (controller == nullptr) return;
  const RumblePulse pulse = rumbleFor(pattern);
  SDL_GameControllerRumble(controller, pulse.lowFrequency, pulse.highFrequency, pulse.milliseconds);
}

// Although const, this can open a controller: constness does not reach through impl_.
bool SdlRumbleHapticsBackend::isSupported() const { return impl_->current() != nullptr; }

}  // namespace engine
