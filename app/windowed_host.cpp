// The windowed host, and headless runs that render (screenshots): a GL context, the renderer, input from the
// window's events, and the same frame loop as the headless host.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include "audio_recording.hpp"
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
#include "engine/render/gl/text.hpp"
#include "engine/scene/application.hpp"
#include "focus_pause.hpp"
#include "host.hpp"
#include "input_service.hpp"
#include "notice_strip.hpp"
#include "persistence.hpp"
#include "scripted_drag.hpp"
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
    const NoticeStrip strip = layOutNoticeStrip(*host.font, host.notice, width, height);
    const engine::ui::Rect& band = strip.band;
    list.addQuad({band.x, band.y, band.width, band.height}, engine::Color{0.45f, 0.05f, 0.05f, 0.85f});
    engine::render::appendText(list, *host.font, strip.text,
                               {12.0f, band.y + 8.0f, band.width - 24.0f, band.height - 16.0f},
                               {.pixelSize = strip.pixelSize, .color = engine::Color::white()});
  } else {
    return;
  }
  r.submitUi(list);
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

// Returns false when the player asked to quit.
bool pumpEvents(RenderingHost& host, InputService& input, engine::GraphicsService& graphics, FocusPause& pause) {
  bool keepGoing = true;
  for (const auto& e : host.context->pollEvents()) {
    using engine::platform::EventType;
    switch (e.type) {
      case EventType::QuitRequested: keepGoing = false; break;
      case EventType::Resized:
        graphics.setOutputSize(e.width, e.height);
        input.setScreen(e.width, e.height);
        break;
      case EventType::FocusLost:
        input.input().releaseAll();
        pause.setFocused(false);
        break;
      case EventType::FocusGained: pause.setFocused(true); break;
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
    // --audio-out is refused without --headless, so only the offscreen host records.
    AudioRecording recording(offscreen ? options.audioOutFile : std::nullopt);
    Session session(options, fixed.value_or(1.0 / 60.0));
    if (!session.ok()) {
      std::fprintf(stderr, "tendrils: %s\n", session.error().c_str());
      closeGraphics(host);
      return session.exitCode();
    }
    InputService& input = session.input();
    if (!offscreen) {
      engine::Audio::install(engine::AudioDevice::open());
      engine::Haptics::install(std::make_unique<engine::SdlRumbleHapticsBackend>());
    }
    input.setScreen(host.context->drawableWidth(), host.context->drawableHeight());
    engine::GraphicsService& graphics = session.world().service<engine::GraphicsService>();
    attachGraphics(host, graphics);
    engine::Application::setFullscreen(options.fullscreen);
    installStopSignals();

    std::optional<AutoplayDriver> autoplay;
    if (options.autoplay) {
      autoplay.emplace(input, host.context->drawableWidth(), host.context->drawableHeight(),
                       options.levels.value_or(0));
    }
    FocusPause pause;
    std::optional<ScriptedDrag> drag;
    if (options.drag) drag.emplace(input, *options.drag);
    double last = engine::platform::platformTimeSeconds();
    for (std::uint64_t frame = 1;; ++frame) {
      const double frameStart = engine::platform::platformTimeSeconds();
      const double dt = fixed.value_or(std::max(0.0, frameStart - last));
      last = frameStart;
      input.input().beginFrame(static_cast<float>(dt));
      const bool keepGoing = pumpEvents(host, input, graphics, pause);
      // The settings panel and F11 ask through the application settings; the window follows.
      if (!offscreen && engine::Application::fullscreen() != host.context->fullscreen()) {
        host.context->setFullscreen(engine::Application::fullscreen());
      }
      if (autoplay) autoplay->beforeTick(session.world());
      if (drag) drag->beforeTick(frame);
      session.world().tick(dt);
      recording.afterFrame(dt);
      if (autoplay) autoplay->afterTick(session.world(), frame, static_cast<std::uint64_t>(600));
      host.notice = savingNotice();
      if (host.font) {
        const int width = host.context->drawableWidth();
        const int height = host.context->drawableHeight();
        keepUiClearOfStrip(input, layOutNoticeStrip(*host.font, host.notice, width, height), width, height);
      }
      if (host.errorScreen.empty() && !session.sceneFailure().empty()) {
        // The game cannot go on: say so on screen until the window is closed, then end with 1.
        std::fprintf(stderr, "tendrils: a scene could not be loaded: %s\n", session.sceneFailure().c_str());
        host.errorScreen =
            "The game could not be loaded.\n\n" + session.sceneFailure() + "\n\nClose the window to quit.";
        exitCode = 1;
        if (autoplay) break;
      }
      if (autoplay && autoplay->finished()) break;
      if (options.screenshotFile && frame == options.screenshotFrame) {
        errno = 0;
        if (!host.renderer->saveScreenshot(*options.screenshotFile)) {
          // The PNG writer opens the file with fopen, which leaves the system's reason in errno.
          const int why = errno;
          std::fprintf(stderr, "tendrils: could not write the screenshot '%s': %s\n", options.screenshotFile->c_str(),
                       why != 0 ? std::strerror(why) : "the image could not be encoded");
          exitCode = 1;
        } else {
          engine::log::info("Screenshot written to " + *options.screenshotFile);
        }
        if (!options.frames) break;
      }
      host.context->swap();
      if (!keepGoing || engine::Application::quitRequested() || stopRequested()) break;
      if (options.frames && frame >= *options.frames) break;
      // Honour the target frame rate where vsync does not already pace us; a paused game idles at a few frames
      // a second so it stays responsive to coming back without burning a core.
      const int target = pause.paused() ? 10 : engine::Application::targetFrameRate();
      if (!offscreen && target > 0) {
        const double budget = 1.0 / target;
        const double spent = engine::platform::platformTimeSeconds() - frameStart;
        if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
      }
    }
    if (autoplay) std::printf("%s\n", autoplay->summary().c_str());
    if (!recording.finish()) exitCode = 1;
    detachGraphics(graphics);
    session.shutdown();
    if (!session.saved()) exitCode = 1;
  }
  closeGraphics(host);
  return exitCode;
}

}  // namespace

int runWindowed(const Options& options) { return runRendering(options, false); }
int runOffscreen(const Options& options) { return runRendering(options, true); }

}  // namespace app
