// The windowed host, and headless runs that render (screenshots): a GL context, the renderer, input from the
// window's events, and the same frame loop as the headless host.
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "autoplay.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/haptics/haptics.hpp"
#include "engine/haptics/sdl_rumble_haptics.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/graphics_context.hpp"
#include "engine/render/components/graphics_service.hpp"
#include "engine/render/gl/font.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/scene/application.hpp"
#include "host.hpp"
#include "input_service.hpp"
#include "session.hpp"

namespace app {
namespace {

struct RenderingHost {
  std::unique_ptr<engine::platform::GraphicsContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::optional<engine::render::Font> font;
  bool showStats = false;
};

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
  std::string rendererError;
  host.renderer = engine::render::Renderer::create({}, &rendererError);
  if (!host.renderer) {
    error = "the renderer could not start: " + rendererError;
    return false;
  }
  host.font = engine::render::Font::loadDefault(true);
  if (host.font) host.renderer->uploadFont(*host.font);
  engine::GraphicsService::instance().setFont(host.font ? &*host.font : nullptr);
  engine::GraphicsService::instance().setRenderer(host.renderer.get(), host.context->drawableWidth(),
                                                  host.context->drawableHeight(), host.context->framebuffer());
  engine::GraphicsService::instance().setOverlaySubmitter([&host](engine::render::Renderer& r, int, int) {
    if (host.showStats && host.font) r.drawStatsOverlay(*host.font);
  });
  engine::log::info("Rendering with " + host.context->rendererDescription());
  return true;
}

void closeGraphics(RenderingHost& host) {
  engine::GraphicsService::instance().setOverlaySubmitter({});
  engine::GraphicsService::instance().setFont(nullptr);
  engine::GraphicsService::instance().setRenderer(nullptr, 0, 0);
  host.font.reset();
  host.renderer.reset();
  host.context.reset();
}

// Returns false when the player asked to quit.
bool pumpEvents(RenderingHost& host, InputService& input) {
  bool keepGoing = true;
  for (const auto& e : host.context->pollEvents()) {
    using engine::platform::EventType;
    switch (e.type) {
      case EventType::QuitRequested: keepGoing = false; break;
      case EventType::Resized:
        engine::GraphicsService::instance().setOutputSize(e.width, e.height);
        input.setScreen(e.width, e.height);
        break;
      case EventType::FocusLost:
        input.input().releaseAll();
        engine::Application::pauseNotice().raise(true);
        break;
      case EventType::FocusGained: engine::Application::pauseNotice().raise(false); break;
      case EventType::PointerDown: input.pointerDown(e.pointerId, e.position); break;
      case EventType::PointerMove: input.pointerMove(e.pointerId, e.position); break;
      case EventType::PointerUp: input.pointerUp(e.pointerId, e.position); break;
      case EventType::KeyDown:
        if (e.key == engine::platform::Key::Escape) keepGoing = false;
        if (e.key == engine::platform::Key::F11) engine::Application::setFullscreen(!host.context->fullscreen());
        if (e.key == engine::platform::Key::F3) host.showStats = !host.showStats;
        input.input().onKeyDown(e.key);
        break;
      case EventType::KeyUp: input.input().onKeyUp(e.key); break;
    }
  }
  return keepGoing;
}

int runRendering(const Options& options, bool offscreen) {
  RenderingHost host;
  std::string error;
  if (!openGraphics(options, offscreen, host, error)) {
    std::fprintf(stderr, "tendrils: %s\n", error.c_str());
    return 1;
  }
  const std::optional<double> fixed = offscreen ? options.fixedFrameTime.value_or(1.0 / 60.0) : options.fixedFrameTime;
  int exitCode = 0;
  {
    Session session(options, fixed.value_or(1.0 / 60.0));
    if (!session.ok()) {
      std::fprintf(stderr, "tendrils: %s\n", session.error().c_str());
      closeGraphics(host);
      return 1;
    }
    InputService& input = session.input();
    if (!offscreen) {
      engine::Audio::install(engine::AudioDevice::open());
      engine::Haptics::install(std::make_unique<engine::SdlRumbleHapticsBackend>());
    }
    input.setScreen(host.context->drawableWidth(), host.context->drawableHeight());
    engine::Application::setFullscreen(options.fullscreen);
    session.world().addService(&engine::GraphicsService::instance());
    installStopSignals();

    std::optional<AutoplayDriver> autoplay;
    if (options.autoplay) {
      autoplay.emplace(input, host.context->drawableWidth(), host.context->drawableHeight(),
                       options.levels.value_or(0));
    }
    double last = engine::platform::platformTimeSeconds();
    for (std::uint64_t frame = 1;; ++frame) {
      const double frameStart = engine::platform::platformTimeSeconds();
      const double dt = fixed.value_or(std::max(0.0, frameStart - last));
      last = frameStart;
      input.input().beginFrame(static_cast<float>(dt));
      const bool keepGoing = pumpEvents(host, input);
      // The settings panel and F11 ask through the application settings; the window follows.
      if (!offscreen && engine::Application::fullscreen() != host.context->fullscreen()) {
        host.context->setFullscreen(engine::Application::fullscreen());
      }
      if (autoplay) autoplay->beforeTick(session.world());
      session.world().tick(dt);
      if (autoplay) autoplay->afterTick(session.world(), frame, static_cast<std::uint64_t>(600));
      if (autoplay && autoplay->finished()) break;
      if (options.screenshotFile && frame == options.screenshotFrame) {
        if (!host.renderer->saveScreenshot(*options.screenshotFile)) {
          std::fprintf(stderr, "tendrils: could not write the screenshot '%s'\n", options.screenshotFile->c_str());
          exitCode = 1;
        } else {
          engine::log::info("Screenshot written to " + *options.screenshotFile);
        }
        if (!options.frames) break;
      }
      host.context->swap();
      if (!keepGoing || engine::Application::quitRequested() || stopRequested()) break;
      if (options.frames && frame >= *options.frames) break;
      // Honour the target frame rate where vsync does not already pace us.
      const int target = engine::Application::targetFrameRate();
      if (!offscreen && target > 0) {
        const double budget = 1.0 / target;
        const double spent = engine::platform::platformTimeSeconds() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
      }
    }
    if (autoplay) std::printf("%s\n", autoplay->summary().c_str());
    session.world().removeService(&engine::GraphicsService::instance());
    session.shutdown();
  }
  closeGraphics(host);
  return exitCode;
}

}  // namespace

int runWindowed(const Options& options) { return runRendering(options, false); }
int runOffscreen(const Options& options) { return runRendering(options, true); }

}  // namespace app
