// The browser's host: the page's canvas, the renderer, touch through SDL's events, and one HostLoop frame per
// display refresh, called by the browser (emscripten_set_main_loop): nothing here blocks or sleeps. The page
// script (web/page/tendrils-page.js) mounts the data folder on IndexedDB, reports visibility and safe-area insets,
// and copies the data folder out whenever this host says it changed.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "desktop_start.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/haptics/haptics.hpp"
#include "engine/haptics/vibrate_haptics.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/components/graphics_service.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/world.hpp"
#include "game/game.hpp"
#include "game/play_state.hpp"
#include "host.hpp"
#include "host_loop.hpp"
#include "persistence.hpp"
#include "rendering_host.hpp"
#include "session.hpp"

namespace app {
namespace {

// The page's data folder (mounted by the page script before main).
constexpr const char* kDataFolder = "/data";

struct WebHost {
  RenderingHost rendering;
  std::unique_ptr<HostLoop> loop;
  std::unique_ptr<Session> session;
  double last = 0.0;
  bool ended = false;
  // The data folder's files as last seen (size and time of each), to tell when they were written.
  std::string folderStamp;
};

// What the page reports, also before main: one game per page.
struct PageState {
  // Empty while the data folder is kept in IndexedDB; otherwise why it is not.
  std::string storageProblem;
  // Safe-area insets (top, right, bottom, left) in CSS pixels, and the canvas's CSS size.
  double insets[4] = {0, 0, 0, 0};
  double cssWidth = 0;
  double cssHeight = 0;
};

PageState g_page;
WebHost* g_host = nullptr;

// The part of the drawable free of notches, in drawable pixels, y up; nothing when the page reports no insets.
std::optional<engine::ScreenRect> safeArea(int width, int height) {
  const double* in = g_page.insets;
  if (g_page.cssWidth <= 0 || g_page.cssHeight <= 0 || (in[0] <= 0 && in[1] <= 0 && in[2] <= 0 && in[3] <= 0)) {
    return std::nullopt;
  }
  const double sx = width / g_page.cssWidth;
  const double sy = height / g_page.cssHeight;
  return engine::ScreenRect{static_cast<float>(in[3] * sx), static_cast<float>(in[2] * sy),
                            static_cast<float>((g_page.cssWidth - in[1] - in[3]) * sx),
                            static_cast<float>((g_page.cssHeight - in[0] - in[2]) * sy)};
}

std::string folderStamp() {
  std::string stamp;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kDataFolder, ec)) {
    const auto size = entry.is_regular_file(ec) ? entry.file_size(ec) : 0;
    const auto time = static_cast<long long>(entry.last_write_time(ec).time_since_epoch().count());
    stamp += entry.path().filename().string() + ":" + std::to_string(size) + ":" + std::to_string(time) + ";";
  }
  return stamp;
}

// What the page's hook shows (tests read it): frame count, kills, money, game time, countdown, paused, the
// fight's phase (0 before, 1 during, 2 over) and the active scene's name.
void publishFrame(WebHost& host) {
  engine::World& world = host.session->world();
  const game::PlayState play(world);
  const int phase = !play.hasLevel() ? 0 : play.levelOver() ? 2 : play.fightStarted() ? 1 : 0;
  // Until the fight starts the weapons held are the level's kills.
  const int kills = play.fightStarted() ? 0 : play.weaponsHeld();
  const int money = engine::Preferences::getInt(PreferenceKeys::TotalMoney, 0);
  const engine::Scene* scene = world.activeScene();
  EM_ASM(
      {
        if (Module.tendrilsFrame) Module.tendrilsFrame($0, $1, $2, $3, $4, $5, $6, UTF8ToString($7));
      },
      static_cast<double>(host.loop->frameCount()), kills, static_cast<double>(money),
      static_cast<double>(engine::Time::gameTime()), play.countdownSeconds(), host.loop->paused() ? 1 : 0, phase,
      scene != nullptr ? scene->name.c_str() : "");
}

void requestStorageSync() {
  EM_ASM({
    if (Module.tendrilsSync) Module.tendrilsSync();
  });
}

void runFrame(WebHost& host, double dt) {
  engine::Input& input = host.session->input();
  engine::GraphicsService& graphics = host.session->world().service<engine::GraphicsService>();
  if (auto area = safeArea(host.rendering.context->drawableWidth(), host.rendering.context->drawableHeight())) {
    input.setSafeArea(*area);
  } else {
    input.clearSafeArea();
  }
  // A page does not quit (Escape included): the player closes the tab.
  pumpEvents(host.rendering, input, graphics);
  const bool more = host.loop->frame(dt);
  const std::string saving = savingNotice();
  host.rendering.notice = !saving.empty()                  ? saving
                          : !g_page.storageProblem.empty() ? "Progress is not being saved: " + g_page.storageProblem
                                                           : std::string();
  if (host.rendering.errorScreen.empty() && host.loop->sceneFailed()) {
    host.rendering.errorScreen =
        "The game could not be loaded.\n\n" + host.session->sceneFailure() + "\n\nReload the page to try again.";
  }
  publishFrame(host);
  // A batch of progress was written: copy the folder out to the browser's storage.
  if (std::string stamp = folderStamp(); stamp != host.folderStamp) {
    host.folderStamp = std::move(stamp);
    requestStorageSync();
  }
  if (!more) {
    host.ended = true;
    emscripten_cancel_main_loop();
    detachGraphics(graphics);
    const int status = host.loop->end();
    requestStorageSync();
    engine::log::info("The game ended with status " + std::to_string(status));
  }
}

void frameCallback() {
  WebHost& host = *g_host;
  if (host.ended) return;
  const double now = engine::platform::platformTimeSeconds();
  const double dt = host.loop->options().fixedFrameTime.value_or(std::max(0.0, now - host.last));
  host.last = now;
  runFrame(host, dt);
}

}  // namespace

// A page has no display to look for and no second copy to refuse: the browser runs one game per page, and its
// storage is the page's own.
std::optional<int> refuseWindowedStart(const Options&) { return std::nullopt; }

int runWindowed(const Options& given) {
  static std::unique_ptr<WebHost> host;  // lives as long as the page: main returns while the game runs
  host = std::make_unique<WebHost>();
  g_host = host.get();
  Options options = given;
  if (!options.dataDir) options.dataDir = kDataFolder;
  HostSettings settings;
  settings.endOnSceneFailure = false;  // the page shows the failure
  settings.boundRun = false;
  host->loop = std::make_unique<HostLoop>(options, std::move(settings));
  if (!host->loop->ok()) {
    std::fprintf(stderr, "tendrils: %s\n", host->loop->error().c_str());
    return host->loop->exitCode();
  }
  const Options& run = host->loop->options();
  std::string error;
  if (!openGraphics(run, false, host->rendering, error)) {
    std::fprintf(stderr, "tendrils: %s\n", error.c_str());
    return 1;
  }
  host->session = std::make_unique<Session>(run, host->loop->firstFrameTime(run.fixedFrameTime.value_or(1.0 / 60.0)));
  if (!host->session->ok()) {
    std::fprintf(stderr, "tendrils: %s\n", host->session->error().c_str());
    return host->session->exitCode();
  }
  engine::Audio::install(engine::AudioDevice::open());
  engine::Haptics::install(std::make_unique<engine::VibrateHapticsBackend>());
  if (!run.replayFile) {
    host->session->setScreen(host->rendering.context->drawableWidth(), host->rendering.context->drawableHeight());
  }
  attachGraphics(host->rendering, host->session->world().service<engine::GraphicsService>());
  if (!host->loop->begin(*host->session)) {
    std::fprintf(stderr, "tendrils: %s\n", host->loop->error().c_str());
    return host->loop->exitCode();
  }
  host->folderStamp = folderStamp();
  host->last = engine::platform::platformTimeSeconds();
  emscripten_set_main_loop(frameCallback, 0, 0);
  return 0;
}

int runOffscreen(const Options&) {
  std::fprintf(stderr, "tendrils: screenshots are taken by the browser here, not by the game\n");
  return 2;
}

}  // namespace app

// Called by the page script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tendrils_web_set_storage(int ok, const char* problem) {
  app::g_page.storageProblem = ok != 0 ? std::string() : std::string(problem && *problem ? problem : "refused");
  if (ok == 0) engine::log::warning("Storage: progress is kept in memory only: " + app::g_page.storageProblem);
}

// A hidden page pauses at once (the browser may run no further frame until it is shown again, while the sound
// would play on): the focus change goes through a zero-length frame now. Time hidden does not count as play.
EMSCRIPTEN_KEEPALIVE void tendrils_web_set_visible(int visible) {
  app::WebHost* host = app::g_host;
  if (host == nullptr || !host->session || host->ended) return;
  host->session->input().queue(engine::InputEvent::focus(visible != 0));
  app::runFrame(*host, 0.0);
  host->last = engine::platform::platformTimeSeconds();
  // The page may be gone soon: write what is pending now; the page copies it out.
  if (visible == 0) engine::Preferences::save();
}

EMSCRIPTEN_KEEPALIVE void tendrils_web_set_safe_area(double top, double right, double bottom, double left,
                                                     double cssWidth, double cssHeight) {
  app::g_page.insets[0] = top;
  app::g_page.insets[1] = right;
  app::g_page.insets[2] = bottom;
  app::g_page.insets[3] = left;
  app::g_page.cssWidth = cssWidth;
  app::g_page.cssHeight = cssHeight;
}

}  // extern "C"
