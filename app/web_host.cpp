// The browser's host: the page's canvas, the renderer, touch through SDL's events, and one frame per display
// refresh, called by the browser (emscripten_set_main_loop): nothing here blocks or sleeps. The page script
// (web/page/tendrils-page.js) mounts the data folder on IndexedDB, reports visibility and safe-area insets, and
// copies the data folder out whenever this host says it changed.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "autoplay.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/haptics/haptics.hpp"
#include "engine/haptics/vibrate_haptics.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/graphics_context.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/components/graphics_service.hpp"
#include "engine/render/gl/font.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/render/gl/text.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/time.hpp"
#include "focus_pause.hpp"
#include "game/boss/BossModeScript.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/crowd/LootScript.hpp"
#include "game/progression/Timer.hpp"
#include "host.hpp"
#include "input_service.hpp"
#include "persistence.hpp"
#include "scripted_drag.hpp"
#include "session.hpp"

namespace app {
namespace {

// The page's data folder (mounted by the page script before main).
constexpr const char* kDataFolder = "/data";

struct WebHost {
  Options options;
  std::unique_ptr<engine::platform::GraphicsContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::optional<engine::render::Font> font;
  std::unique_ptr<Session> session;
  std::optional<AutoplayDriver> autoplay;
  std::optional<ScriptedDrag> drag;
  FocusPause pause;
  double last = 0.0;
  std::uint64_t frame = 0;
  std::string notice;
  // The data folder's files as last seen (size and time of each), to tell when they were written.
  std::string folderStamp;
};

// What the page reports, also before main: one game per page.
struct PageState {
  // Empty while the data folder is kept in IndexedDB; otherwise why it is not.
  std::string storageProblem;
  // A visibility change, applied at the start of the next frame.
  std::optional<bool> visibleChange;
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
    const auto time = entry.last_write_time(ec).time_since_epoch().count();
    stamp += entry.path().filename().string() + ":" + std::to_string(size) + ":" + std::to_string(time) + ";";
  }
  return stamp;
}

int lootTotal(const engine::World& world) {
  int total = 0;
  if (const auto* loot = world.findObjectOfType<LootScript>()) {
    for (int count : loot->numberForLoot) total += count;
  }
  return total;
}

// What the page's hook shows (tests read it): frame count, kills, money, game time, countdown, paused, the
// fight's phase (0 before, 1 during, 2 over) and the active scene's name.
void publishFrame(WebHost& host) {
  engine::World& world = host.session->world();
  const Timer* timer = world.findObjectOfType<Timer>();
  const int countdown = timer != nullptr ? timer->timeNumb : -1;
  const BossModeScript* fight = world.findObjectOfType<BossModeScript>();
  const int phase = fight == nullptr ? 0 : fight->isFightOver() ? 2 : fight->hasFightStarted() ? 1 : 0;
  const float money = engine::Preferences::getFloat(PreferenceKeys::PlayerMoney, 0.0f);
  const engine::Scene* scene = world.activeScene();
  EM_ASM({ if (Module.tendrilsFrame) Module.tendrilsFrame($0, $1, $2, $3, $4, $5, $6, UTF8ToString($7)); },
         static_cast<double>(host.frame), lootTotal(world), static_cast<double>(money),
         static_cast<double>(engine::Time::gameTime()), countdown, host.pause.paused() ? 1 : 0, phase,
         scene != nullptr ? scene->name.c_str() : "");
}

void requestStorageSync() {
  EM_ASM({ if (Module.tendrilsSync) Module.tendrilsSync(); });
}

void drawNotice(const WebHost& host, engine::render::Renderer& r, int width, int height) {
  if (!host.font || host.notice.empty()) return;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  const float size = std::max(14.0f, h / 60.0f);
  const float textHeight = host.font->measure(host.notice, size).y;
  engine::render::UiDrawList list;
  list.addQuad({0.0f, h - textHeight - 16.0f, w, textHeight + 16.0f}, engine::Color{0.45f, 0.05f, 0.05f, 0.85f});
  engine::render::appendText(list, *host.font, host.notice, {12.0f, h - textHeight - 8.0f, w - 24.0f, textHeight},
                             {.pixelSize = size, .color = engine::Color::white()});
  r.submitUi(list);
}

void finish(WebHost& host) {
  emscripten_cancel_main_loop();
  if (host.autoplay) std::printf("%s\n", host.autoplay->summary().c_str());
  engine::GraphicsService& graphics = host.session->world().service<engine::GraphicsService>();
  graphics.setOverlaySubmitter({});
  graphics.setFont(nullptr);
  graphics.setRenderer(nullptr, 0, 0);
  host.session->shutdown();
  requestStorageSync();
}

void frameCallback() {
  WebHost& host = *g_host;
  InputService& input = host.session->input();
  engine::GraphicsService& graphics = host.session->world().service<engine::GraphicsService>();
  const double now = engine::platform::platformTimeSeconds();
  const double dt = host.options.fixedFrameTime.value_or(std::max(0.0, now - host.last));
  host.last = now;
  ++host.frame;
  input.input().beginFrame(static_cast<float>(dt));
  if (g_page.visibleChange) {
    if (!*g_page.visibleChange) input.input().releaseAll();
    host.pause.setFocused(*g_page.visibleChange);
    g_page.visibleChange.reset();
  }
  if (auto area = safeArea(host.context->drawableWidth(), host.context->drawableHeight())) {
    input.input().setSafeArea(*area);
  } else {
    input.input().clearSafeArea();
  }
  bool keepGoing = true;
  for (const auto& e : host.context->pollEvents()) {
    using engine::platform::EventType;
    switch (e.type) {
      case EventType::QuitRequested: keepGoing = false; break;
      case EventType::Resized:
        graphics.setOutputSize(e.width, e.height);
        input.setScreen(e.width, e.height);
        break;
      case EventType::FocusLost: input.input().releaseAll(); break;
      case EventType::FocusGained: break;
      case EventType::PointerDown: input.pointerDown(e.pointerId, e.position); break;
      case EventType::PointerMove: input.pointerMove(e.pointerId, e.position); break;
      case EventType::PointerUp: input.pointerUp(e.pointerId, e.position); break;
      case EventType::KeyDown: input.input().onKeyDown(e.key); break;
      case EventType::KeyUp: input.input().onKeyUp(e.key); break;
    }
  }
  if (host.autoplay) host.autoplay->beforeTick(host.session->world());
  if (host.drag) host.drag->beforeTick(host.frame);
  host.session->world().tick(dt);
  if (host.autoplay) host.autoplay->afterTick(host.session->world(), host.frame, 600);
  const std::string saving = savingNotice();
  host.notice = !saving.empty()                 ? saving
                : !g_page.storageProblem.empty() ? "Progress is not being saved: " + g_page.storageProblem
                                               : std::string();
  publishFrame(host);
  // A batch of progress was written: copy the folder out to the browser's storage.
  if (std::string stamp = folderStamp(); stamp != host.folderStamp) {
    host.folderStamp = std::move(stamp);
    requestStorageSync();
  }
  if (!host.session->sceneFailure().empty()) {
    std::fprintf(stderr, "tendrils: a scene could not be loaded: %s\n", host.session->sceneFailure().c_str());
    keepGoing = false;
  }
  if (host.autoplay && host.autoplay->finished()) keepGoing = false;
  if (!keepGoing || engine::Application::quitRequested()) finish(host);
}

}  // namespace

int runWindowed(const Options& given) {
  static std::unique_ptr<WebHost> host;  // lives as long as the page: main returns while the game runs
  host = std::make_unique<WebHost>();
  g_host = host.get();
  host->options = given;
  Options& options = host->options;
  if (!options.dataDir) options.dataDir = kDataFolder;
  engine::platform::WindowDefinition definition;
  definition.width = options.width;
  definition.height = options.height;
  auto result = engine::platform::GraphicsContext::createWindow(definition);
  if (!result) {
    std::fprintf(stderr, "tendrils: no WebGL 2 context: %s\n", result.error.c_str());
    return 1;
  }
  host->context = std::move(result.context);
  std::string rendererError;
  host->renderer = engine::render::Renderer::create(
      {.msaaSamples = options.msaaSamples, .shadowMapSize = options.shadowMapSize}, &rendererError);
  if (!host->renderer) {
    std::fprintf(stderr, "tendrils: the renderer could not start: %s\n", rendererError.c_str());
    return 1;
  }
  host->font = engine::render::Font::loadDefault(true);
  if (host->font) host->renderer->uploadFont(*host->font);
  engine::log::info("Rendering with " + host->context->rendererDescription());
  const int width = host->context->drawableWidth();
  const int height = host->context->drawableHeight();
  options.width = width;
  options.height = height;
  host->session = std::make_unique<Session>(options, options.fixedFrameTime.value_or(1.0 / 60.0));
  if (!host->session->ok()) {
    std::fprintf(stderr, "tendrils: %s\n", host->session->error().c_str());
    return host->session->exitCode();
  }
  engine::Audio::install(engine::AudioDevice::open());
  engine::Haptics::install(std::make_unique<engine::VibrateHapticsBackend>());
  InputService& input = host->session->input();
  input.setScreen(width, height);
  engine::GraphicsService& graphics = host->session->world().service<engine::GraphicsService>();
  graphics.setFont(host->font ? &*host->font : nullptr);
  graphics.setRenderer(host->renderer.get(), width, height, host->context->framebuffer());
  WebHost* raw = host.get();
  graphics.setOverlaySubmitter([raw](engine::render::Renderer& r, int w, int h) { drawNotice(*raw, r, w, h); });
  if (options.autoplay) host->autoplay.emplace(input, width, height, options.levels.value_or(0));
  if (options.drag) host->drag.emplace(input, *options.drag);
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

EMSCRIPTEN_KEEPALIVE void tendrils_web_set_visible(int visible) {
  app::g_page.visibleChange = visible != 0;
  // The page may be gone before the next frame: write what is pending now; the page copies it out.
  if (visible == 0 && app::g_host != nullptr) engine::Preferences::save();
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
