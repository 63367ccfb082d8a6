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
#include "engine/platform/clock.hpp"
#include "engine/render/components/graphics_service.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/scene/application.hpp"
#include "host.hpp"
#include "host_loop.hpp"
#include "notice_strip.hpp"
#include "persistence.hpp"
#include "rendering_host.hpp"
#include "session.hpp"

namespace app {
namespace {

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
      if (host.font) {
        const int width = host.context->drawableWidth();
        const int height = host.context->drawableHeight();
        keepUiClearOfStrip(session, layOutNoticeStrip(*host.font, host.notice, width, height), width, height);
      }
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
