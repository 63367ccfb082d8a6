/*
 * Follows colour gradients from their keys to the pixels on screen. It covers the evaluation of
 * gradient keys, the copying of a material's shader name and values onto a UI image and back into
 * a material, and colour tweens on mesh and sprite renderers. The last test renders a gradient
 * image and a gradient sprite offscreen and reads the frame back; it is skipped where no offscreen
 * context can be created. The material helper at the top feeds both the copying test and the
 * rendering test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/graphics_context.hpp"
#include "engine/render/components/gradient.hpp"
#include "engine/render/components/graphics_service.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/render/components/ui_material.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;

namespace {

// Red on the left, blue on the right.
render::Material redToBlue() {
  render::Material material = *render::Material::create("Orvek/Sprites/LinearGradient");
  // Colours and anchors pair up by index, red at 0 and blue at 1, and the count set below equals
  // the length of both arrays.
  material.setColorArray("_Colors", {Color::red(), Color::blue()});
  material.setFloatArray("_ColorAnchors", {0.0f, 1.0f});
  material.setFloat("_ColorCount", 2.0f);
  return material;
}

void expectColorNear(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-6f);
  EXPECT_NEAR(actual.g, expected.g, 1e-6f);
  EXPECT_NEAR(actual.b, expected.b, 1e-6f);
  EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

}  // namespace

TEST(Gradient, BlendsTheKeysAroundATimeAndHoldsTheEndKeysBeyondThem) {
  // Given out of order: evaluation reads them by time.
  const Gradient gradient({{Color::blue(), 1.0f}, {Color::red(), 0.0f}, {Color::green(), 0.5f}},
                          {{1.0f, 0.2f}, {0.0f, 0.6f}});
  // Before the earliest keys, the colour of the key at 0 and the alpha of the key at 0.2 hold.
  expectColorNear(gradient.evaluate(-1.0f), Color{1, 0, 0, 1});
  // Colour and alpha have separate keys and blend separately. Time 0.25 is halfway from red at 0
  // to green at 0.5, but only an eighth of the way from alpha 1 at 0.2 to alpha 0 at 0.6, which
  // gives 0.875.
  expectColorNear(gradient.evaluate(0.25f), Color{0.5f, 0.5f, 0, 0.875f});
  // Four fifths of the way to green, and halfway between the two alpha keys.
  expectColorNear(gradient.evaluate(0.4f), Color{0.2f, 0.8f, 0, 0.5f});
  // The colour still blends from green to blue, while alpha already holds its last key because
  // 0.75 lies past 0.6.
  expectColorNear(gradient.evaluate(0.75f), Color{0, 0.5f, 0.5f, 0});
  expectColorNear(gradient.evaluate(2.0f), Color{0, 0, 1, 0});
  // No keys: white and opaque.
  expectColorNear(Gradient().evaluate(0.3f), Color::white());
}

TEST(UiMaterial, AGraphicCarriesAMaterialsValuesAndTheRendererSideRebuildsThem) {
  World world;
  world.createEmptyScene();
  auto& image = world.createObject("banner").addComponent<ui::Image>();
  const render::Material source = redToBlue();
  setGraphicMaterial(image, source);
  EXPECT_EQ(image.material(), "Orvek/Sprites/LinearGradient");
  // Rebuilds from the name and the property set alone, which is what the image carries. The
  // comparisons below go over shader, floats, colours and both kinds of array, so a value dropped
  // on the way shows up.
  const render::Material rebuilt = graphicMaterial(image.material(), image.materialProperties());
  EXPECT_EQ(rebuilt.shader(), source.shader());
  EXPECT_EQ(rebuilt.data().floats, source.data().floats);
  EXPECT_EQ(rebuilt.data().colors, source.data().colors);
  EXPECT_EQ(rebuilt.data().floatArrays, source.data().floatArrays);
  EXPECT_EQ(rebuilt.data().colorArrays, source.data().colorArrays);
  // A copy: changing the source later leaves the image alone.
  render::Material changed = source;
  changed.setFloat("_ColorCount", 1.0f);
  EXPECT_EQ(image.materialProperties()->floats.at("_ColorCount"), 2.0f);
  // No name: the UI shader.
  EXPECT_EQ(graphicMaterial("", nullptr).shader().kind(), render::ShaderKind::UI);
}

TEST(GraphicsRegistry, AuthoredColourTweensTintMeshAndSpriteRenderers) {
  WorldSettings settings;
  // The first frame gets the same length as the ticks below. 1/64 is exact in binary, so the
  // summed time has no rounding error.
  settings.firstFrameTime = 1.0f / 64.0f;
  World world(settings);
  world.createEmptyScene();
  SceneObject& box = world.createObject("box");
  auto& mesh = box.addComponent<MeshRenderer>();
  SceneObject& glow = world.createObject("glow");
  auto& sprite = glow.addComponent<SpriteRenderer>();
  // The same animation component goes on both objects, though the colour lives in the material for
  // the mesh and in a plain field for the sprite.
  for (SceneObject* object : {&box, &glow}) {
    auto& animation = object->addComponent<tween::TweenAnimation>();
    animation.kind = tween::TweenKind::Color;
    animation.color = Color::green();
    animation.duration = 0.25f;
  }
  // Twenty ticks make 0.3125 s, past the 0.25 s duration, so the tween must have landed on its end
  // colour; the checks below allow no tolerance.
  for (int i = 0; i < 20; ++i) world.tick(1.0 / 64.0);
  EXPECT_EQ(mesh.material().color(), Color::green());
  EXPECT_EQ(sprite.color, Color::green());
}

// A gradient material given to a UI image and to a sprite renderer is what reaches the screen.
TEST(GraphicsScene, GradientMaterialsOfImagesAndSpritesReachTheScreen) {
  // Allocated once and never deleted, for the reason given at the matching context in
  // graphics_tests.cpp.
  static auto* context = new platform::ContextResult(platform::GraphicsContext::createOffscreen(160, 240));
  if (!*context) GTEST_SKIP() << context->error;
  auto renderer = render::Renderer::create({.msaaSamples = 0});
  ASSERT_NE(renderer, nullptr);
  World world;
  GraphicsService& service = world.service<GraphicsService>();
  // The service is handed a plain pointer; the unique_ptr above keeps ownership, and the last line
  // of the test detaches it.
  service.setRenderer(renderer.get(), 160, 240, context->context->framebuffer());
  world.createEmptyScene();
  SceneObject& cameraObject = world.createObject("camera");
  cameraObject.transform().setPosition(Vec3(0, 0, -5));
  cameraObject.addComponent<Camera>().clearColor = Color::black();
  // A sprite in the upper half of the view.
  SceneObject& glow = world.createObject("glow");
  glow.transform().setPosition(Vec3(0, 1.0f, 0));
  auto& sprite = glow.addComponent<SpriteRenderer>();
  sprite.size = Vec2(2.0f, 1.0f);
  sprite.material = redToBlue();
  // A UI image along the bottom.
  ui::UiEventSystem::ensure(world).setScreen(160, 240);
  SceneObject& canvas = world.createObject("canvas");
  canvas.addComponent<ui::Canvas>();
  SceneObject& panel = world.createObject("panel");
  panel.transform().setParent(&canvas.transform(), false);
  auto& rect = panel.addComponent<ui::RectTransform>();
  // With both anchors and the pivot at the lower-left corner, the size below is absolute: a strip
  // 160 wide and 40 high across the bottom of the screen.
  rect.setAnchorMin(Vec2(0, 0));
  rect.setAnchorMax(Vec2(0, 0));
  rect.setPivot(Vec2(0, 0));
  rect.setSizeDelta(Vec2(160, 40));
  setGraphicMaterial(panel.addComponent<ui::Image>(), redToBlue());

  world.tick(1.0 / 60.0);
  const render::FrameCapture frame = renderer->readPixels();
  // Row 20 is the middle of the strip, and both columns lie 8 pixels in from an end. That is 5
  // percent into the gradient, so the main colour is still near 240 and the thresholds leave room.
  const auto imageLeft = frame.at(8, 20);
  const auto imageRight = frame.at(152, 20);
  EXPECT_GT(imageLeft[0], 200);
  EXPECT_LT(imageLeft[2], 60);
  EXPECT_GT(imageRight[2], 200);
  EXPECT_LT(imageRight[0], 60);
  // The sprite's two ends differ the same way, whichever side its u runs from.
  int spriteRow = -1;
  // Walks up the middle column from half height, well above the UI strip, to the first pixel that
  // isn't the black background. Searching avoids working out the sprite's rows from the camera's
  // default lens.
  for (int y = 120; y < 240 && spriteRow < 0; ++y) {
    const auto p = frame.at(80, y);
    if (p[0] + p[1] + p[2] > 60) spriteRow = y;
  }
  ASSERT_GE(spriteRow, 0) << "the sprite is not on screen";
  int leftmost = -1, rightmost = -1;
  for (int x = 0; x < 160; ++x) {
    // Two rows further up than the first lit one, to stay clear of the sprite's edge.
    const auto p = frame.at(x, spriteRow + 2);
    if (p[0] + p[1] + p[2] > 60) {
      if (leftmost < 0) leftmost = x;
      rightmost = x;
    }
  }
  // Makes sure the two samples, each taken 2 pixels inside an end, are far enough apart to be
  // compared.
  ASSERT_GT(rightmost - leftmost, 20);
  const auto spriteLeft = frame.at(leftmost + 2, spriteRow + 2);
  const auto spriteRight = frame.at(rightmost - 2, spriteRow + 2);
  EXPECT_GT(std::abs(int(spriteLeft[0]) - int(spriteRight[0])), 150);
  EXPECT_GT(std::abs(int(spriteLeft[2]) - int(spriteRight[2])), 150);

  // Takes the plain pointer out of the service before the renderer and the world go out of scope.
  service.setRenderer(nullptr, 0, 0);
}
