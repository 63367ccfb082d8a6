/*
 * Brings up the window or offscreen context, the renderer and the font into one RenderingHost,
 * lends them to the world's graphics service, and turns window events into game input.
 * openGraphics must succeed before attachGraphics or pumpEvents, because both use host.context
 * without a check. While attached, the service holds plain pointers into the host and an overlay
 * callback that refers to it, so the host must stay where it is, and detachGraphics belongs before
 * closeGraphics.
 */
#include "rendering_host.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/data/content.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components/graphics_service.hpp"
#include "engine/render/gl/text.hpp"
#include "engine/render/gl/texture_data.hpp"
#include "engine/scene/application.hpp"
#include "notice_strip.hpp"

namespace app {
namespace {

// The host's own messages, drawn over everything the game draws.
void drawHostMessages(const RenderingHost& host, engine::render::Renderer& r, int width, int height) {
  // Without a font nothing is drawn here, not even the dark backdrop of the error screen.
  if (!host.font) return;
  using engine::render::UiDrawList;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  UiDrawList list;
  // The error screen wins over the notice: when both are set, only the error is drawn.
  if (!host.errorScreen.empty()) {
    // Text grows with the screen but never drops below 16 pixels: a height of 1080 gives 27, while
    // 480 would give 12 and is raised to 16.
    const float size = std::max(16.0f, h / 40.0f);
    // The wrap width must match the text box below, which leaves 24 pixels on each side, 48 in
    // all.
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
    // With no message to show, no draw list is submitted at all.
    return;
  }
  r.submitUi(list);
}

// The window manager shows the game's own icon (the one the desktop entry names), from the content folder.
void setWindowIcon(engine::platform::GraphicsContext& context) {
  const std::filesystem::path file = engine::contentDirectory() / "icons" / "tendrils-128.png";
  // A missing or unreadable icon is passed over, since the game can run without one.
  if (const auto icon = engine::render::loadImage(file.string()))
    context.setIcon(icon->width, icon->height, icon->rgba);
}

}  // namespace

// Fills the host in stages and stops at the first failure, leaving the earlier stages in place: if
// the renderer fails, host.context is still set until closeGraphics or the host's destruction
// releases it.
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
  // The context goes into the host before the renderer is created, as the renderer's GL objects
  // live in that context.
  host.context = std::move(result.context);
  if (!offscreen) setWindowIcon(*host.context);
  std::string rendererError;
  host.renderer = engine::render::Renderer::create(
      {.msaaSamples = options.msaaSamples, .shadowMapSize = options.shadowMapSize}, &rendererError);
  if (!host.renderer) {
    error = "the renderer could not start: " + rendererError;
    return false;
  }
  // The font is optional: if loading fails the function still returns true, and the code here that
  // uses host.font tests it first.
  host.font = engine::render::Font::loadDefault(true);
  if (host.font) host.renderer->uploadFont(*host.font);
  engine::log::info("Rendering with " + host.context->rendererDescription());
  return true;
}

// The world's graphics service draws with the host's renderer while the world runs.
void attachGraphics(RenderingHost& host, engine::GraphicsService& graphics) {
  // The pointer refers to the value inside host.font, so resetting or replacing that font while
  // attached would leave the service with a dangling pointer.
  graphics.setFont(host.font ? &*host.font : nullptr);
  // Size and framebuffer are read once here; later size changes reach the service through the
  // Resized event in pumpEvents.
  graphics.setRenderer(host.renderer.get(), host.context->drawableWidth(), host.context->drawableHeight(),
                       host.context->framebuffer());
  // Capturing the host by reference lets a changed notice, errorScreen or showStats show up at the
  // next draw without attaching again. The messages are submitted after the statistics.
  graphics.setOverlaySubmitter([&host](engine::render::Renderer& r, int width, int height) {
    if (host.showStats && host.font) r.drawStatsOverlay(*host.font);
    drawHostMessages(host, r, width, height);
  });
}

void detachGraphics(engine::GraphicsService& graphics) {
  // The callback refers to the host, so it is cleared along with the font and renderer pointers.
  graphics.setOverlaySubmitter({});
  graphics.setFont(nullptr);
  graphics.setRenderer(nullptr, 0, 0);
}

// Releases in the reverse order of openGraphics: the context goes last, because the renderer needs
// it to free its GL objects. Resetting members that are already empty does nothing, so this also
// suits a host that opened only in part.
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
      // A quit request does not end the loop, so events behind it in the same batch are still
      // queued.
      case EventType::QuitRequested: keepGoing = false; break;
      case EventType::Resized:
        // The drawing size changes at once, while the game learns of it through the queue, in
        // order with the other input.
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
        // F11 and F3 act on the host here and are still queued below, so the game sees those key
        // presses too.
        if (e.key == engine::platform::Key::F3) host.showStats = !host.showStats;
        input.queue(engine::InputEvent::keyDown(e.key));
        break;
      case EventType::KeyUp: input.queue(engine::InputEvent::keyUp(e.key)); break;
      case EventType::StickMoved: input.queue(engine::InputEvent::stick(e.position)); break;
    }
  }
  return keepGoing;
}

}  // namespace app
