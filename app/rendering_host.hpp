#pragma once
// What the hosts that draw share (the desktop window, headless screenshots, the browser's canvas): the GL context,
// the renderer and the UI font, the host's own messages over the game, and turning the context's events into the
// game's input events. How frames are paced and presented stays with each host.
#include <memory>
#include <optional>
#include <string>

#include "command_line.hpp"
#include "engine/platform/graphics_context.hpp"
#include "engine/render/gl/font.hpp"
#include "engine/render/gl/renderer.hpp"

namespace engine {
class GraphicsService;
class Input;
}  // namespace engine

namespace app {

struct RenderingHost {
  std::unique_ptr<engine::platform::GraphicsContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::optional<engine::render::Font> font;
  bool showStats = false;
  std::string notice;       // a line at the top of the screen (saving trouble)
  std::string errorScreen;  // covers the screen when the game cannot go on
};

// Opens the window (or an offscreen context), the renderer and the font; false with the reason otherwise.
bool openGraphics(const Options& options, bool offscreen, RenderingHost& host, std::string& error);
// The world's graphics service draws with the host's renderer while the world runs, the host's messages on top.
void attachGraphics(RenderingHost& host, engine::GraphicsService& graphics);
void detachGraphics(engine::GraphicsService& graphics);
void closeGraphics(RenderingHost& host);
// Queues the context's events into the game's input; returns false when the player asked to quit.
bool pumpEvents(RenderingHost& host, engine::Input& input, engine::GraphicsService& graphics);

}  // namespace app
