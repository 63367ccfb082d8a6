/*
 * Exercises the desktop platform layer from the outside: the clock, the PNG writer, off-screen GL
 * contexts and the event pump. The context tests share one 16x16 context that is held in a static,
 * and SetUp makes it current before each test body runs. The input tests drain the pump first,
 * then feed SDL synthetic events or a virtual joystick and check what pollEvents makes of them.
 * Where there is no GL context, SDL queue or virtual joystick to work with, those tests skip
 * instead of failing.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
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
  // The final 4 makes stb_image return four channels whatever the file holds, so the byte offsets
  // below do not depend on how the PNG was encoded.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  // A row is 2 pixels * 4 bytes = 8 bytes, so index 2 is the blue of the first pixel in the first
  // row and index 8 is the red of the first pixel in the second.
  EXPECT_EQ(pixels[2], 255) << "first stored row is the top (blue) one";
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[8], 255) << "last row is the bottom (red) one";
  stbi_image_free(pixels);
  std::filesystem::remove(path);
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSize) {
  log::LogCapture capture;
  // A 4x4 RGBA image needs 4 * 4 * 4 = 64 bytes, so 10 must be refused.
  const std::vector<std::uint8_t> tooFew(10, 0);
  EXPECT_FALSE(writePng("/tmp/never_written.png", 4, 4, tooFew));
  EXPECT_TRUE(capture.contains("expected 4x4 RGBA pixels"));
  // Here the size is right (1 * 1 * 4 = 4 bytes), so the refusal has to come from the path, and
  // the log must say so with a different message.
  EXPECT_FALSE(writePng("/nonexistent-folder/x.png", 1, 1, std::vector<std::uint8_t>(4, 0)));
  EXPECT_TRUE(capture.contains("cannot write"));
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
    // The null check keeps the first result, even a failed one, if the suite is set up again in
    // the same process, as with repeated runs.
    if (result_ == nullptr) result_ = new ContextResult(GraphicsContext::createOffscreen(16, 16));
  }
  void SetUp() override {
    // Skipping here keeps the test body from running, so the bodies can dereference context()
    // without checking it.
    if (!*result_) GTEST_SKIP() << "no offscreen GL context: " << result_->error;
    context().makeCurrent();
  }
  static GraphicsContext& context() { return *result_->context; }
  static ContextResult* result_;
};
ContextResult* OffscreenContext::result_ = nullptr;

TEST_F(OffscreenContext, RendersIntoItsOwnFramebufferOfTheRequestedSize) {
  EXPECT_TRUE(context().isOffscreen());
  // Name 0 is GL's default framebuffer; an off-screen context has to draw into an object of its
  // own.
  EXPECT_NE(context().framebuffer(), 0u);
  EXPECT_EQ(context().drawableWidth(), 16);
  EXPECT_EQ(context().drawableHeight(), 16);
  // epoxy reports the version as major * 10 + minor, so 33 means GL 3.3.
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
    // The result is local to the iteration, so each context is gone before the next backend is
    // tried.
    ContextResult result = GraphicsContext::createOffscreen(8, 4, backend);
    std::printf("%s: %s\n", backendName(backend), result ? "works" : result.error.c_str());
    if (!result) {
      EXPECT_FALSE(result.error.empty());
      continue;
    }
    EXPECT_EQ(result.context->backend(), backend);
    // Nothing calls makeCurrent here: the drawing relies on createOffscreen leaving the new
    // context current.
    glBindFramebuffer(GL_FRAMEBUFFER, result.context->framebuffer());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::array<std::uint8_t, 4> pixel{};
    // (7, 3) is the last pixel of an 8x4 target, so a framebuffer smaller than requested would
    // show up.
    glReadPixels(7, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel[0], 255) << backendName(backend);
  }
  EXPECT_FALSE(GraphicsContext::createOffscreen(8, 4, ContextBackend::SdlWindow));
  // The loop has changed which context is current and destroyed its own, so the shared one is put
  // back.
  context().makeCurrent();
}

TEST_F(OffscreenContext, EventPumpTranslatesSdlEventsIntoEngineEvents) {
  if (context().backend() == ContextBackend::EglSurfaceless) GTEST_SKIP() << "no SDL event queue on EGL";
  context().pollEvents();  // drain whatever the window system queued
  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. A failed
  // ASSERT leaves just this lambda, not the test.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  push(e);
  // SDL_Event is a union, so it is cleared before each reuse to keep fields of the previous event
  // from leaking into the next.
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
  // Both fingers go down before either lifts, which forces two ids to be in use at once. The SDL
  // ids 77 and 91 are far from the expected 1 and 2, so passing them straight through would fail.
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
  // Eight events were pushed and two are dropped (Q and the touch echo), which leaves six. The
  // ASSERT also guards the indexing below.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].type, EventType::KeyDown);
  EXPECT_EQ(events[0].key, Key::W);
  EXPECT_EQ(events[1].type, EventType::PointerDown);
  EXPECT_EQ(events[1].pointerId, kMousePointerId);
  EXPECT_FLOAT_EQ(events[1].position.x, 3.0f);
  EXPECT_FLOAT_EQ(events[1].position.y, 16.0f - 4.0f) << "y is flipped to grow upwards";
  EXPECT_EQ(events[2].pointerId, 1) << "first finger gets id 1";
  // SDL gives finger positions as fractions of the window: 0.25 * 16 = 4 across, and 16 - 4 = 12
  // once y is flipped.
  EXPECT_FLOAT_EQ(events[2].position.x, 4.0f);
  EXPECT_FLOAT_EQ(events[2].position.y, 12.0f);
  EXPECT_EQ(events[3].pointerId, 2) << "second finger gets the next free id";
  EXPECT_EQ(events[4].type, EventType::PointerUp);
  // The release carried only SDL's id 77, so the pump has to remember which pointer id it gave
  // that finger.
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
  // SDL's stick y grows downwards, so its minimum is fully up and must arrive as +1. The axis
  // range is lopsided (-32768 to 32767), yet both ends have to reach exactly 1.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  std::vector<Event> events = poll();
  ASSERT_FALSE(events.empty());
  // The last StickMoved wins, because x and y may arrive in separate events with one axis still at
  // rest in the first.
  Vec2 stick(0.0f);
  bool start = false;
  for (const Event& e : events) {
    if (e.type == EventType::StickMoved) stick = e.position;
    if (e.type == EventType::KeyDown && e.key == Key::PadStart) start = true;
  }
  EXPECT_FLOAT_EQ(stick.x, 1.0f);
  EXPECT_FLOAT_EQ(stick.y, 1.0f) << "pushed away from the player: up";
  EXPECT_TRUE(start);

  // The button and stick are never released on the virtual device, so the KeyUp and the centred
  // stick below can only come from the pump reacting to the removal.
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
