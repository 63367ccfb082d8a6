#pragma once
// The host's window and its OpenGL 3.3 core context, or an offscreen context for headless
// screenshots and tests. Exactly one context is current on the calling thread while it lives;
// all GL work (the renderer) happens on that thread.
//
// Rendering always targets framebuffer(): 0 for a window, an owned colour+depth framebuffer object
// of the requested size for offscreen contexts. Sizes are drawable pixels.
#include <cstdint>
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
  // A window larger than the display's usable area (without panels and docks) is made smaller, with the same
  // shape, so that its title bar and edges stay on the screen.
  bool fitToUsableArea = true;
};

// Where a width x height window goes inside a usable area: scaled down (never up) with its aspect kept until it
// fits, leaving `frame` pixels for the window manager's decoration at the top and a little at the sides, and
// centred in what is left. Pure, for tests and for hosts that place windows themselves.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
WindowPlacement fitWindow(int width, int height, const WindowPlacement& usable, int frame = 40);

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
  // The window's icon (what the window manager shows, _NET_WM_ICON on X11), from RGBA rows top to bottom. No-op
  // offscreen.
  void setIcon(int width, int height, const std::vector<std::uint8_t>& rgba);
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
