#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/graphics_context.hpp"
#include "engine/platform/png_writer.hpp"

namespace engine::platform {
namespace {

TEST(PlatformClock, IsMonotonicAndNamesTheDesktop) {
  const double a = platformTimeSeconds();
  const double b = platformTimeSeconds();
  EXPECT_GE(a, 0.0);
  EXPECT_GE(b, a);
  EXPECT_STREQ(platformName(), "desktop");
}

TEST(PngWriter, FlippedRowsComeOutTopFirst) {
  // Two rows: bottom red, top blue, given bottom-up as GL reads them.
  const std::vector<std::uint8_t> bottomUp = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  const auto path = (std::filesystem::temp_directory_path() / "tendrils_png_writer_test.png").string();
  ASSERT_TRUE(writePng(path, 2, 2, bottomUp, true));
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(pixels[2], 255) << "first stored row is the top (blue) one";
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[8], 255) << "last row is the bottom (red) one";
  stbi_image_free(pixels);
  std::filesystem::remove(path);
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSize) {
  log::LogCapture capture;
  const std::vector<std::uint8_t> tooFew(10, 0);
  EXPECT_FALSE(writePng("/tmp/never_written.png", 4, 4, tooFew));
  EXPECT_TRUE(capture.contains("expected 4x4 RGBA pixels"));
  EXPECT_FALSE(writePng("/nonexistent-folder/x.png", 1, 1, std::vector<std::uint8_t>(4, 0)));
  EXPECT_TRUE(capture.contains("cannot write"));
}

// The first window fits the usable area (a 1366x768 laptop with a 28 px panel cut the 540x960 window's title bar
// and the upgrade cards off), keeping its portrait shape, never growing.
TEST(WindowPlacement, AWindowTooBigForTheScreenShrinksWithItsShapeAndIsCentred) {
  struct Case {
    const char* name;
    int width, height;
    WindowPlacement usable;
    WindowPlacement expected;
  };
  const Case cases[] = {
      {"a laptop under a bottom panel", 540, 960, {0, 0, 1366, 740}, {488, 40, 389, 692}},
      {"a panel on top moves the window down", 540, 960, {0, 32, 1366, 736}, {489, 72, 387, 688}},
      {"it fits: the size stays and it is centred", 540, 960, {0, 0, 1920, 1050}, {690, 61, 540, 960}},
      {"a second display to the right", 540, 960, {1920, 0, 1280, 1024}, {2290, 48, 540, 960}},
      {"too wide for a narrow screen", 2000, 500, {0, 0, 1000, 800}, {8, 293, 984, 246}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowPlacement placed = fitWindow(c.width, c.height, c.usable);
    EXPECT_EQ(placed.x, c.expected.x);
    EXPECT_EQ(placed.y, c.expected.y);
    EXPECT_EQ(placed.width, c.expected.width);
    EXPECT_EQ(placed.height, c.expected.height);
    EXPECT_NEAR(static_cast<double>(placed.width) / placed.height, static_cast<double>(c.width) / c.height, 0.01);
    EXPECT_LE(placed.y + placed.height, c.usable.y + c.usable.height);
  }
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) out += chunk.data();
    ::pclose(pipe);
  }
  return out;
}

// On a real X server (the test runs under Xvfb): the window is fitted to the screen and carries its icon.
TEST(Window, OpensInsideTheScreenWithItsIcon) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  WindowDefinition definition;
  definition.width = 600;
  definition.height = 3000;  // taller than any test screen
  definition.title = "tendrils-window-test-" + std::to_string(::getpid());
  ContextResult result = GraphicsContext::createWindow(definition);
  if (!result) GTEST_SKIP() << result.error;
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  EXPECT_LE(result.context->drawableHeight(), usable.h);
  EXPECT_NEAR(static_cast<double>(result.context->drawableWidth()) / result.context->drawableHeight(), 0.2, 0.01);

  std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
  result.context->setIcon(16, 16, rgba);
  result.context->swap();
  SDL_PumpEvents();
  const std::string info = run("xwininfo -name '" + definition.title + "' 2>/dev/null");
  const auto at = info.find("Window id: ");
  if (at == std::string::npos) GTEST_SKIP() << "xwininfo cannot find the window";
  const std::string id = info.substr(at + 11, info.find(' ', at + 11) - at - 11);
  const std::string icon = run("xprop -id " + id + " _NET_WM_ICON 2>&1");
  EXPECT_NE(icon.find("_NET_WM_ICON(CARDINAL)"), std::string::npos) << icon.substr(0, 200);
}

TEST(GraphicsContext, OffscreenWithABadSizeReportsAnError) {
  const ContextResult result = GraphicsContext::createOffscreen(0, 10);
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("positive"), std::string::npos);
}

class OffscreenContext : public ::testing::Test {
 protected:
  // Kept until exit, like the render suites' context (see gl_driver_leaks.cpp).
  static void SetUpTestSuite() {
    if (result_ == nullptr) result_ = new ContextResult(GraphicsContext::createOffscreen(16, 16));
  }
  void SetUp() override {
    if (!*result_) GTEST_SKIP() << "no offscreen GL context: " << result_->error;
    context().makeCurrent();
  }
  static GraphicsContext& context() { return *result_->context; }
  static ContextResult* result_;
};
ContextResult* OffscreenContext::result_ = nullptr;

TEST_F(OffscreenContext, RendersIntoItsOwnFramebufferOfTheRequestedSize) {
  EXPECT_TRUE(context().isOffscreen());
  EXPECT_NE(context().framebuffer(), 0u);
  EXPECT_EQ(context().drawableWidth(), 16);
  EXPECT_EQ(context().drawableHeight(), 16);
  EXPECT_GE(epoxy_gl_version(), 33);
  glBindFramebuffer(GL_FRAMEBUFFER, context().framebuffer());
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  std::array<std::uint8_t, 4> pixel{};
  glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[1], 255);
  context().swap();  // a no-op offscreen, never a crash
  std::printf("offscreen backend: %s (%s)\n", backendName(context().backend()),
              context().rendererDescription().c_str());
}

TEST_F(OffscreenContext, EveryOffscreenBackendEitherDrawsOrSaysWhy) {
  for (ContextBackend backend :
       {ContextBackend::EglSurfaceless, ContextBackend::SdlOffscreenDriver, ContextBackend::SdlHiddenWindow}) {
    ContextResult result = GraphicsContext::createOffscreen(8, 4, backend);
    std::printf("%s: %s\n", backendName(backend), result ? "works" : result.error.c_str());
    if (!result) {
      EXPECT_FALSE(result.error.empty());
      continue;
    }
    EXPECT_EQ(result.context->backend(), backend);
    glBindFramebuffer(GL_FRAMEBUFFER, result.context->framebuffer());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::array<std::uint8_t, 4> pixel{};
    glReadPixels(7, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel[0], 255) << backendName(backend);
  }
  EXPECT_FALSE(GraphicsContext::createOffscreen(8, 4, ContextBackend::SdlWindow));
  context().makeCurrent();
}

TEST_F(OffscreenContext, EventPumpTranslatesSdlEventsIntoEngineEvents) {
  if (context().backend() == ContextBackend::EglSurfaceless) GTEST_SKIP() << "no SDL event queue on EGL";
  context().pollEvents();  // drain whatever the window system queued
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_Q;  // not a game key: dropped
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 3;
  e.button.y = 4;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;  // the mouse echo of a touch: dropped
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  push(e);
  for (SDL_FingerID finger : {SDL_FingerID(77), SDL_FingerID(91)}) {
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = finger;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    push(e);
  }
  e = {};
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 77;
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);

  std::vector<Event> events;
  for (const Event& event : context().pollEvents()) {
    // A window manager may add focus events of its own.
    if (event.type != EventType::FocusGained && event.type != EventType::FocusLost &&
        event.type != EventType::Resized && event.type != EventType::PointerMove) {
      events.push_back(event);
    }
  }
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].type, EventType::KeyDown);
  EXPECT_EQ(events[0].key, Key::W);
  EXPECT_EQ(events[1].type, EventType::PointerDown);
  EXPECT_EQ(events[1].pointerId, kMousePointerId);
  EXPECT_FLOAT_EQ(events[1].position.x, 3.0f);
  EXPECT_FLOAT_EQ(events[1].position.y, 16.0f - 4.0f) << "y is flipped to grow upwards";
  EXPECT_EQ(events[2].pointerId, 1) << "first finger gets id 1";
  EXPECT_FLOAT_EQ(events[2].position.x, 4.0f);
  EXPECT_FLOAT_EQ(events[2].position.y, 12.0f);
  EXPECT_EQ(events[3].pointerId, 2) << "second finger gets the next free id";
  EXPECT_EQ(events[4].type, EventType::PointerUp);
  EXPECT_EQ(events[4].pointerId, 1);
  EXPECT_EQ(events[5].type, EventType::QuitRequested);
}

}  // namespace
}  // namespace engine::platform

namespace engine::platform {
namespace {

// A controller plugged in while the game runs (SDL's virtual joystick stands in for one): its left stick and its
// buttons come out of the pump as the stick and the Pad keys, and unplugging it lets go of everything.
TEST_F(OffscreenContext, AHotPluggedControllersStickAndButtonsArriveAsStickAndPadKeys) {
  if (context().backend() == ContextBackend::EglSurfaceless) GTEST_SKIP() << "no SDL event queue on EGL";
  // The test's window never has the focus, and SDL keeps controller events from unfocused windows.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  context().pollEvents();  // starts the controller support and drains the queue
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  if (device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(device);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  // A few pumps: SDL reads the virtual device's state once per pump and reports changes on the next.
  auto poll = [&] {
    std::vector<Event> kept;
    for (int i = 0; i < 5; ++i) {
      SDL_JoystickUpdate();
      for (const Event& event : context().pollEvents()) {
        if (event.type == EventType::StickMoved || event.type == EventType::KeyDown || event.type == EventType::KeyUp) {
          kept.push_back(event);
        }
      }
    }
    return kept;
  };
  poll();  // the controller is opened here
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  std::vector<Event> events = poll();
  ASSERT_FALSE(events.empty());
  Vec2 stick(0.0f);
  bool start = false;
  for (const Event& e : events) {
    if (e.type == EventType::StickMoved) stick = e.position;
    if (e.type == EventType::KeyDown && e.key == Key::PadStart) start = true;
  }
  EXPECT_FLOAT_EQ(stick.x, 1.0f);
  EXPECT_FLOAT_EQ(stick.y, 1.0f) << "pushed away from the player: up";
  EXPECT_TRUE(start);

  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(device);
  events = poll();
  bool released = false, centred = false;
  for (const Event& e : events) {
    if (e.type == EventType::KeyUp && e.key == Key::PadStart) released = true;
    if (e.type == EventType::StickMoved && e.position == Vec2(0.0f)) centred = true;
  }
  EXPECT_TRUE(released);
  EXPECT_TRUE(centred);
}

}  // namespace
}  // namespace engine::platform
