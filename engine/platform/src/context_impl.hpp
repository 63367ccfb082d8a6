#pragma once
// Private state shared by the context and its event pump.
#include <SDL.h>

#include <map>

#include "engine/platform/graphics_context.hpp"

namespace engine::platform {

struct GraphicsContext::Impl {
  ContextBackend backend = ContextBackend::SdlWindow;
  SDL_Window* window = nullptr;
  SDL_GLContext sdlContext = nullptr;
  bool ownsSdlVideo = false;
  // The desktop's surfaceless EGL handles (EGLDisplay, EGLContext), untyped so this header needs no EGL.
  void* eglDisplay = nullptr;
  void* eglContext = nullptr;
  // Offscreen target (GL names).
  unsigned framebuffer = 0;
  unsigned colorBuffer = 0;
  unsigned depthBuffer = 0;
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  // SDL finger id -> our small pointer id.
  std::map<SDL_FingerID, int> touchIds;
  bool mouseDown = false;
  // Game controllers, opened as they are plugged in (SDL reports those present at start as plugged in too).
  bool controllersStarted = false;
  bool controllersAvailable = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  Vec2 stick{0.0f, 0.0f};

  ~Impl();
  void drawableSizeFromWindow();
};

}  // namespace engine::platform
