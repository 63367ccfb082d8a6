#pragma once
// Private state shared by the context and its event pump.
#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <map>

#include "engine/platform/graphics_context.hpp"

namespace engine::platform {

struct GraphicsContext::Impl {
  ContextBackend backend = ContextBackend::SdlWindow;
  SDL_Window* window = nullptr;
  SDL_GLContext sdlContext = nullptr;
  bool ownsSdlVideo = false;
  EGLDisplay eglDisplay = EGL_NO_DISPLAY;
  EGLContext eglContext = EGL_NO_CONTEXT;
  // Offscreen target.
  GLuint framebuffer = 0;
  GLuint colorBuffer = 0;
  GLuint depthBuffer = 0;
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
