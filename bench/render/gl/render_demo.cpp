// The lit test scene: a box on a plane, a waving tentacle, a splash, a UI bar and a label.
//   render_demo                       window; F3 stats overlay, F11 fullscreen, Esc quits
//   render_demo --screenshot out.png  one offscreen frame written as PNG
//   render_demo --frames N            quit after N frames
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/clock.hpp"
#include "engine/platform/graphics_context.hpp"
#include "engine/render/gl/primitives.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/render/gl/text.hpp"

using namespace engine;
using namespace engine::render;

// Window and screenshot modes share one frame loop; screenshot mode returns from inside its first
// pass. The exit code is 0 on success, 1 when the context, renderer or image file fails, and 2 for
// a bad argument.
int main(int argc, char** argv) {
  std::string screenshot;
  // A negative value means no limit, since the loop tests for that before it compares the frame
  // number.
  long frameLimit = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("usage: render_demo [--screenshot FILE.png] [--frames N]");
      return 0;
    }
    // The i + 1 < argc test means an option given last, without its value, falls through to the
    // unknown argument branch instead of reading past the end.
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frameLimit = std::strtol(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "render_demo: unknown argument %s (try --help)\n", argv[i]);
      return 2;
    }
  }
  auto result = screenshot.empty() ? platform::GraphicsContext::createWindow()
                                   : platform::GraphicsContext::createOffscreen(540, 960);
  if (!result) {
    std::fprintf(stderr, "render_demo: %s\n", result.error.c_str());
    return 1;
  }
  platform::GraphicsContext& gc = *result.context;
  auto renderer = Renderer::create();
  if (!renderer) return 1;
  // The font is optional: without it the demo still runs, and the label and stats overlay are left
  // out by the checks further down.
  auto font = Font::loadDefault(true);
  if (font) renderer->uploadFont(*font);
  const MeshHandle box = renderer->createMesh(primitives::box(Vec3(1.5f)));
  const MeshHandle plane = renderer->createMesh(primitives::plane(40, 40, 1));
  const MeshHandle pillar = renderer->createMesh(primitives::cylinder(0.4f, 2.0f));
  const MeshHandle cone = renderer->createMesh(primitives::cone(0.6f, 1.2f));
  const MeshHandle head = renderer->createMesh(primitives::sphere(0.25f));
  const MeshHandle body = renderer->createMesh(primitives::capsule(0.3f, 1.4f));
  const Material ground(Shader(ShaderKind::Lit), {0.62f, 0.66f, 0.58f, 1});
  const Material orange(Shader(ShaderKind::Lit), {0.95f, 0.45f, 0.15f, 1});
  const Material stone(Shader(ShaderKind::Lit), {0.8f, 0.78f, 0.74f, 1});
  const Material skin(Shader(ShaderKind::Lit), {0.95f, 0.78f, 0.62f, 1});
  const Material shirt(Shader(ShaderKind::Lit), {0.3f, 0.5f, 0.85f, 1});
  Material glow = *Material::create("Orvek/Sprites/RadialAlphaGradient");
  glow.setColor({1.0f, 0.9f, 0.4f, 1});
  // Two alpha stops: 0.8 at anchor 0 and 0 at anchor 1. The two arrays pair up by index, and
  // _AlphaCount has to match their length.
  glow.setFloatArray("_Alphas", {0.8f, 0.0f});
  glow.setFloatArray("_AlphaAnchors", {0.0f, 1.0f});
  glow.setFloat("_AlphaCount", 2);
  ParticleBurst splash({.origin = {1.8f, 0.2f, -1.2f}, .count = 40, .seed = 3});

  bool overlay = false;
  bool running = true;
  const double start = platform::platformTimeSeconds();
  double previous = start;
  for (long frame = 0; running && (frameLimit < 0 || frame < frameLimit); ++frame) {
    for (const platform::Event& e : gc.pollEvents()) {
      // Quitting only clears the flag. The current frame is still drawn and swapped, and the loop
      // condition ends the run before the next one.
      if (e.type == platform::EventType::QuitRequested) running = false;
      // Key repeats are ignored, otherwise holding F3 or F11 would toggle the setting back and
      // forth.
      if (e.type == platform::EventType::KeyDown && !e.repeat) {
        if (e.key == platform::Key::Escape) running = false;
        if (e.key == platform::Key::F3) overlay = !overlay;
        if (e.key == platform::Key::F11) gc.setFullscreen(!gc.fullscreen());
      }
    }
    const double now = platform::platformTimeSeconds();
    // Screenshots use a fixed time of 0.35 seconds, so the camera and tentacle pose do not depend
    // on how long startup took.
    const auto t = static_cast<float>(screenshot.empty() ? now - start : 0.35);
    // The splash advances by the time since the last frame, so previous must be updated only after
    // this call.
    splash.update(static_cast<float>(now - previous));
    previous = now;
    // A finished burst is replaced at once, and adding the frame number to the seed gives each new
    // one a different seed.
    if (splash.finished())
      splash = ParticleBurst({.origin = {1.8f, 0.2f, -1.2f}, .count = 40, .seed = 3u + static_cast<unsigned>(frame)});
    // For a screenshot the burst advanced above is discarded. A fresh one with seed 3, aged
    // exactly 0.25 seconds, takes its place, so measured time has no effect on it.
    if (!screenshot.empty()) {
      splash = ParticleBurst({.origin = {1.8f, 0.2f, -1.2f}, .count = 40, .seed = 3});
      splash.update(0.25f);
    }

    // The size is read again each frame because F11 can change it while the demo runs.
    const int width = gc.drawableWidth();
    const int height = gc.drawableHeight();
    renderer->beginFrame(width, height, gc.framebuffer());
    CameraView camera;
    // Swings between -25 and 25 degrees. At the screenshot time of 0.35 the sine is about 0.105,
    // which gives an orbit of about 2.6 degrees.
    const float orbit = glm::radians(std::sin(t * 0.3f) * 25.0f);
    // Keeps the camera 8 units from the vertical axis through the origin, at height 4. An orbit of
    // 0 puts it at (0, 4, -8).
    camera.position = Vec3(std::sin(orbit) * -8.0f, 4.0f, std::cos(orbit) * -8.0f);
    // The right-hand factor applies first: tilt by 24 degrees, then turn by orbit. The same angle
    // drives the position, so the turned +z axis keeps pointing back at the vertical axis;
    // changing only one of the two would swing the scene out of view.
    camera.rotation = glm::angleAxis(orbit, Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(24.0f), Vec3(1, 0, 0));
    camera.clearColor = {0.55f, 0.72f, 0.9f, 1};
    renderer->submitCamera(camera);
    renderer->setDirectionalLight({.direction = {1.0f, -1.0f, 0.35f}});
    renderer->setEnvironment({.fog = true});
    renderer->addPointLight(
        {.position = {1.8f, 0.6f, -1.2f}, .color = {1.0f, 0.5f, 0.2f, 1}, .intensity = 2.0f, .range = 3.0f});
    renderer->submitMesh(plane, ground, Mat4(1.0f));
    renderer->submitMesh(box, orange, glm::translate(Mat4(1.0f), Vec3(0, 0.75f, 0)));
    renderer->submitMesh(pillar, stone, glm::translate(Mat4(1.0f), Vec3(2.5f, 1.0f, 1.5f)));
    renderer->submitMesh(cone, orange, glm::translate(Mat4(1.0f), Vec3(2.5f, 2.6f, 1.5f)));
    for (int i = 0; i < 5; ++i) {
      const Vec3 at(-3.0f + static_cast<float>(i) * 0.9f, 0.0f, 2.5f);
      renderer->submitMesh(body, shirt, glm::translate(Mat4(1.0f), at + Vec3(0, 0.7f, 0)));
      renderer->submitMesh(head, skin, glm::translate(Mat4(1.0f), at + Vec3(0, 1.62f, 0)));
    }
    LineDraw tentacle;
    for (int i = 0; i < 20; ++i) {
      // Runs from 0 at the base to 1 at the tip and scales both sways, so the base stays fixed at
      // (-1.9, 0.15, -1.6) while the tip moves most.
      const float s = static_cast<float>(i) / 19.0f;
      tentacle.points.emplace_back(-1.9f + std::sin(s * 2.5f + t) * 0.6f * s, 0.15f + s * 2.6f,
                                   -1.6f + std::cos(t + s * 2.0f) * 0.5f * s);
    }
    tentacle.startWidth = 0.45f;
    tentacle.endWidth = 0.08f;
    tentacle.startColor = {0.55f, 0.15f, 0.75f, 1};
    tentacle.endColor = {0.95f, 0.45f, 0.85f, 1};
    renderer->submitLine(tentacle);
    renderer->submitSprite({.material = glow,
                            .world = glm::translate(Mat4(1.0f), Vec3(2.5f, 3.4f, 1.5f)),
                            .size = {1.6f, 1.6f},
                            .billboard = true});
    renderer->submitParticles(splash);

    UiDrawList ui;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The layout uses fractions of the drawable size, so it scales with the window. At 540x960 the
    // bar starts at (43.2, 48) and measures 270 by 38.4.
    const UiRect bar{w * 0.08f, h * 0.05f, w * 0.5f, h * 0.04f};
    // The backdrop reaches 4 units past the bar on each side and is added before the fill.
    ui.addQuad({bar.x - 4, bar.y - 4, bar.width + 8, bar.height + 8}, {0.1f, 0.1f, 0.12f, 0.9f});
    ui.addHorizontalFill(bar, 0.5f, {1.0f, 0.1f, 0.6f, 1});
    ui.addRadialFill({w * 0.75f, h * 0.03f, h * 0.08f, h * 0.08f}, 0.7f, {1.0f, 0.85f, 0.2f, 1});
    if (font) {
      appendText(ui, *font, "TENDRILS 42", {0, h * 0.86f, w, h * 0.1f},
                 {.pixelSize = h * 0.05f,
                  .horizontal = HorizontalAlign::Center,
                  .vertical = VerticalAlign::Middle,
                  .outlineWidth = 2.0f});
    }
    renderer->submitUi(ui);
    if (overlay && font) renderer->drawStatsOverlay(*font);
    renderer->endFrame();
    // Saved after endFrame, once the frame is complete. Both outcomes return, so the swap below is
    // reached only in window mode.
    if (!screenshot.empty()) {
      const bool ok = renderer->saveScreenshot(screenshot);
      std::printf("render_demo: %s %s\n", ok ? "wrote" : "could not write", screenshot.c_str());
      return ok ? 0 : 1;
    }
    gc.swap();
  }
  return 0;
}
