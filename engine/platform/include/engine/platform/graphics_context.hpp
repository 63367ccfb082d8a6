#pragma once
// The host's window and its OpenGL 3.3 core context, or an offscreen context for headless
// screenshots and tests. Exactly one context is current on the calling thread while it lives;
// all GL work (the renderer) happens on that thread.
//
// Rendering always targets framebuffer(): 0 for a window, an owned colour+depth framebuffer object
// of the requested size for offscreen contexts. Sizes are drawable pixels.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/events.hpp"

namespace engine::platform {

struct WindowDefinition {
  int width = 540;  // portrait phone layout by default
  int height = 960;
  std::string title = "Tendrils";
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
};

enum class ContextBackend { SdlWindow, SdlHiddenWindow, SdlOffscreenDriver, EglSurfaceless };
const char* backendName(ContextBackend backend);

class GraphicsContext;

// Creation can fail on machines without a display or GL driver: the status says why, never a crash.
struct ContextResult {
  std::unique_ptr<GraphicsContext> context;  // null on failure
  std::string error;                         // what every attempted backend reported
  explicit operator bool() const { return context != nullptr; }
};

class GraphicsContext {
 public:
  // An SDL2 window with a GL 3.3 core context (double-buffered, 24-bit depth).
  static ContextResult createWindow(const WindowDefinition& definition = {});
  // Tries, in order: a hidden SDL window when DISPLAY is set, SDL's offscreen video driver, then an
  // EGL surfaceless Mesa context. Each renders into a width x height framebuffer object.
  static ContextResult createOffscreen(int width, int height);
  // Only the given offscreen backend (SdlHiddenWindow, SdlOffscreenDriver or EglSurfaceless), for
  // tests and for diagnosing a machine. One process runs one SDL video driver at a time.
  static ContextResult createOffscreen(int width, int height, ContextBackend only);

  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  ContextBackend backend() const;
  bool isOffscreen() const;
  // The GL framebuffer name that the final image goes to.
  unsigned framebuffer() const;
  int drawableWidth() const;
  int drawableHeight() const;

  // Presents the back buffer (windows); a no-op for offscreen contexts.
  void swap();
  // Desktop fullscreen (the screen's resolution); a Resized event follows. No-op offscreen.
  void setFullscreen(bool fullscreen);
  bool fullscreen() const;
  void makeCurrent();
  // GL_RENDERER / GL_VERSION strings of the live context, for logs and bug reports.
  std::string rendererDescription() const;

  // Drains the host's queue. Offscreen contexts without SDL return nothing.
  std::vector<Event> pollEvents();

  struct Impl;

 private:
  explicit GraphicsContext(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::platform
