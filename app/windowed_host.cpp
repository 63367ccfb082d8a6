// The windowed host, and headless runs that render (screenshots): a GL context, the renderer, input from the
// window's events, and the same frame loop as the headless host.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/data/content.hpp"
#include "engine/haptics/haptics.hpp"
#include "engine/haptics/sdl_rumble_haptics.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/graphics_context.hpp"
#include "engine/render/components/graphics_service.hpp"
#include "engine/render/gl/font.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/render/gl/text.hpp"
#include "engine/render/gl/texture_data.hpp"
#include "engine/scene/application.hpp"
#include "host.hpp"
#include "host_loop.hpp"
#include "persistence.hpp"
#include "session.hpp"

namespace app {
namespace {

struct RenderingHost {
  std::unique_ptr<engine::platform::GraphicsContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::optional<engine::render::Font> font;
  bool showStats = false;
  std::string notice;       // a line at the top of the screen (saving trouble)
  std::string errorScreen;  // covers the screen when the game cannot go on
};

// Breaks `text` at spaces so no line is wider than `width` pixels (a word wider than that stands alone).
std::string wrapText(const engine::render::Font& font, const std::string& text, float size, float width) {
  std::string wrapped, line, word;
  auto flushWord = [&] {
    if (word.empty()) return;
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && font.measure(candidate, size).x > width) {
      wrapped += line + "\n";
      line = word;
    } else {
      line = candidate;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      flushWord();
      if (c == '\n') {
        wrapped += line + "\n";
        line.clear();
      }
    } else {
      word += c;
    }
  }
  flushWord();
  return wrapped + line;
}

// The host's own messages, drawn over everything the game draws.
void drawHostMessages(const RenderingHost& host, engine::render::Renderer& r, int width, int height) {
  if (!host.font) return;
  using engine::render::UiDrawList;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  UiDrawList list;
  if (!host.errorScreen.empty()) {
    const float size = std::max(16.0f, h / 40.0f);
    const std::string text = wrapText(*host.font, host.errorScreen, size, w - 48.0f);
    list.addQuad({0.0f, 0.0f, w, h}, engine::Color{0.08f, 0.02f, 0.02f, 0.94f});
    engine::render::appendText(list, *host.font, text, {24.0f, 24.0f, w - 48.0f, h - 48.0f},
                               {.pixelSize = size,
                                .color = engine::Color{1.0f, 0.85f, 0.8f, 1.0f},
                                .vertical = engine::render::VerticalAlign::Middle});
  } else if (!host.notice.empty()) {
    const float size = std::max(14.0f, h / 60.0f);
    const std::string text = wrapText(*host.font, host.notice, size, w - 24.0f);
    const float textHeight = host.font->measure(text, size).y;
    list.addQuad({0.0f, h - textHeight - 16.0f, w, textHeight + 16.0f}, engine::Color{0.45f, 0.05f, 0.05f, 0.85f});
    engine::render::appendText(list, *host.font, text, {12.0f, h - textHeight - 8.0f, w - 24.0f, textHeight},
                               {.pixelSize = size, .color = engine::Color::white()});
  } else {
    return;
  }
  r.submitUi(list);
}

// The window manager shows the game's own icon (the one the desktop entry names), from the content folder.
void setWindowIcon(engine::platform::GraphicsContext& context) {
  const std::filesystem::path file = engine::contentDirectory() / "icons" / "tendrils-128.png";
  if (const auto icon = engine::render::loadImage(file.string()))
    context.setIcon(icon->width, icon->height, icon->rgba);
}

bool openGraphics(const Options& options, bool offscreen, RenderingHost& host, std::string& error) {
  engine::platform::ContextResult result;
  if (offscreen) {
    result = engine::platform::GraphicsContext::createOffscreen(options.width, options.height);
  } else {
    engine::platform::WindowDefinition definition;
    definition.width = options.width;
    definition.height = options.height;
    definition.fullscreen = options.fullscreen;
    result = engine::platform::GraphicsContext::createWindow(definition);
  }
  if (!result) {
    error = "no OpenGL 3.3 context could be created: " + result.error;
    return false;
  }
  host.context = std::move(result.context);
  if (!offscreen) setWindowIcon(*host.context);
  std::string rendererError;
  host.renderer = engine::render::Renderer::create(
      {.msaaSamples = options.msaaSamples, .shadowMapSize = options.shadowMapSize}, &rendererError);
  if (!host.renderer) {
    error = "the renderer could not start: " + rendererError;
    return false;
  }
  host.font = engine::render::Font::loadDefault(true);
  if (host.font) host.renderer->uploadFont(*host.font);
  engine::log::info("Rendering with " + host.context->rendererDescription());
  return true;
}

// The world's graphics service draws with the host's renderer while the world runs.
void attachGraphics(RenderingHost& host, engine::GraphicsService& graphics) {
  graphics.setFont(host.font ? &*host.font : nullptr);
  graphics.setRenderer(host.renderer.get(), host.context->drawableWidth(), host.context->drawableHeight(),
                       host.context->framebuffer());
  graphics.setOverlaySubmitter([&host](engine::render::Renderer& r, int width, int height) {
    if (host.showStats && host.font) r.drawStatsOverlay(*host.font);
    drawHostMessages(host, r, width, height);
  });
}

void detachGraphics(engine::GraphicsService& graphics) {
  graphics.setOverlaySubmitter({});
  graphics.setFont(nullptr);
  graphics.setRenderer(nullptr, 0, 0);
}

void closeGraphics(RenderingHost& host) {
  host.font.reset();
  host.renderer.reset();
  host.context.reset();
}

// Queues the window's events into the game's input; returns false when the player asked to quit.
bool pumpEvents(RenderingHost& host, engine::Input& input, engine::GraphicsService& graphics) {
  bool keepGoing = true;
  for (const auto& e : host.context->pollEvents()) {
    using engine::platform::EventType;
    switch (e.type) {
      case EventType::QuitRequested: keepGoing = false; break;
      case EventType::Resized:
        graphics.setOutputSize(e.width, e.height);
        input.queue(engine::InputEvent::screen(e.width, e.height));
        break;
      case EventType::FocusLost: input.queue(engine::InputEvent::focus(false)); break;
      case EventType::FocusGained: input.queue(engine::InputEvent::focus(true)); break;
      case EventType::PointerDown: input.queue(engine::InputEvent::pointerDown(e.pointerId, e.position)); break;
      case EventType::PointerMove: input.queue(engine::InputEvent::pointerMove(e.pointerId, e.position)); break;
      case EventType::PointerUp: input.queue(engine::InputEvent::pointerUp(e.pointerId, e.position)); break;
      case EventType::KeyDown:
        // Escape goes to the game (its pause panel); closing the window quits.
        if (e.key == engine::platform::Key::F11) engine::Application::setFullscreen(!host.context->fullscreen());
        if (e.key == engine::platform::Key::F3) host.showStats = !host.showStats;
        input.queue(engine::InputEvent::keyDown(e.key));
        break;
      case EventType::KeyUp: input.queue(engine::InputEvent::keyUp(e.key)); break;
      case EventType::StickMoved: input.queue(engine::InputEvent::stick(e.position)); break;
    }
  }
  return keepGoing;
}

int runRendering(const Options& options, bool offscreen) {
  RenderingHost host;
  HostSettings settings;
  // A window shows a failed scene until it is closed; a headless run ends.
  settings.endOnSceneFailure = offscreen;
  settings.boundRun = false;
  settings.saveScreenshot = [&host](const std::string& file, std::string& why) {
    errno = 0;
    if (host.renderer->saveScreenshot(file)) return true;
    // The PNG writer opens the file with fopen, which leaves the system's reason in errno.
    why = errno != 0 ? std::strerror(errno) : "the image could not be encoded";
    return false;
  };
  HostLoop loop(options, std::move(settings));
  if (!loop.ok()) {
    std::fprintf(stderr, "tendrils: %s\n", loop.error().c_str());
    return loop.exitCode();
  }
  const Options& run = loop.options();
  std::string error;
  if (!openGraphics(run, offscreen, host, error)) {
    std::fprintf(stderr, "tendrils: %s\n", error.c_str());
    return 1;
  }
  const std::optional<double> fixed = offscreen ? run.fixedFrameTime.value_or(1.0 / 60.0) : run.fixedFrameTime;
  int exitCode = 0;
  {
    Session session(run, loop.firstFrameTime(fixed.value_or(1.0 / 60.0)));
    if (!session.ok()) {
      std::fprintf(stderr, "tendrils: %s\n", session.error().c_str());
      closeGraphics(host);
      return session.exitCode();
    }
    if (!offscreen) {
      engine::Audio::install(engine::AudioDevice::open());
      engine::Haptics::install(std::make_unique<engine::SdlRumbleHapticsBackend>());
    }
    engine::Input& input = session.input();
    // A replay keeps the recorded screen, so the UI is laid out as it was; the window shows it scaled.
    if (!run.replayFile) session.setScreen(host.context->drawableWidth(), host.context->drawableHeight());
    engine::GraphicsService& graphics = session.world().service<engine::GraphicsService>();
    attachGraphics(host, graphics);
    engine::Application::setFullscreen(run.fullscreen);
    installStopSignals();
    if (!loop.begin(session)) {
      std::fprintf(stderr, "tendrils: %s\n", loop.error().c_str());
      detachGraphics(graphics);
      session.shutdown();
      closeGraphics(host);
      return loop.exitCode();
    }
    double last = engine::platform::platformTimeSeconds();
    for (;;) {
      const double frameStart = engine::platform::platformTimeSeconds();
      const double dt = fixed.value_or(std::max(0.0, frameStart - last));
      last = frameStart;
      const bool keepGoing = pumpEvents(host, input, graphics);
      // The settings panel and F11 ask through the application settings; the window follows.
      if (!offscreen && engine::Application::fullscreen() != host.context->fullscreen()) {
        host.context->setFullscreen(engine::Application::fullscreen());
      }
      const bool more = loop.frame(dt);
      host.notice = savingNotice();
      if (host.errorScreen.empty() && loop.sceneFailed()) {
        // The game cannot go on: say so on screen until the window is closed, then end with 1.
        host.errorScreen =
            "The game could not be loaded.\n\n" + session.sceneFailure() + "\n\nClose the window to quit.";
      }
      host.context->swap();
      if (!keepGoing || !more) break;
      // Honour the target frame rate where vsync does not already pace us; a paused game idles at a few frames
      // a second so it stays responsive to coming back without burning a core.
      const int target = loop.paused() ? 10 : engine::Application::targetFrameRate();
      if (!offscreen && target > 0) {
        const double budget = 1.0 / target;
        const double spent = engine::platform::platformTimeSeconds() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
      }
    }
    detachGraphics(graphics);
    exitCode = loop.end();
  }
  closeGraphics(host);
  return exitCode;
}

}  // namespace

int runWindowed(const Options& options) { return runRendering(options, false); }
int runOffscreen(const Options& options) { return runRendering(options, true); }

}  // namespace app
