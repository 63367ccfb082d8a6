/*
 * Checks that scene components reach the graphics service and, through it, the screen. The first
 * two tests need no GL: one counts the cameras the service knows while a camera is switched off,
 * on and destroyed, the other shows that mesh renderers don't share a material. The last builds a
 * small scene, renders one tick offscreen and samples pixels where the box, the UI panel and the
 * bare background should be.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.hpp"
#include "engine/platform/graphics_context.hpp"
#include "engine/render/components/graphics_service.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;

TEST(GraphicsRegistry, ComponentsAreDrawnOnlyWhileEnabledAndActive) {
  World world;
  world.createEmptyScene();
  GraphicsService& service = world.service<GraphicsService>();
  // The checks compare against this baseline, so they don't depend on how many cameras the new
  // scene starts with.
  const std::size_t before = service.cameraCount();
  SceneObject& object = world.createObject("camera");
  auto& camera = object.addComponent<Camera>();
  EXPECT_EQ(service.cameraCount(), before + 1);
  camera.setEnabled(false);
  EXPECT_EQ(service.cameraCount(), before);
  // Enabled again first, so that the next drop in the count comes from the inactive object alone.
  camera.setEnabled(true);
  object.setActive(false);
  EXPECT_EQ(service.cameraCount(), before);
  // The camera must be registered again before the destroy; otherwise the final count would be
  // right even if destroying removed nothing.
  object.setActive(true);
  world.destroyNow(&object);
  EXPECT_EQ(service.cameraCount(), before);
}

TEST(GraphicsRegistry, EachMeshRendererHasItsOwnMaterialInstance) {
  World world;
  world.createEmptyScene();
  auto& a = world.createObject("a").addComponent<MeshRenderer>();
  auto& b = world.createObject("b").addComponent<MeshRenderer>();
  // Different from the green set next, so reading green back shows that the colour set through
  // material() is the one that counts. The other renderer keeps its white default.
  a.color = Color::red();
  a.material().setColor(Color::green());
  EXPECT_EQ(a.material().color(), Color::green());
  EXPECT_EQ(b.material().color(), Color::white());
}

// A scene built from components draws through the service: a red box in front of the camera, a blue UI image in
// the lower-left corner.
TEST(GraphicsScene, CameraMeshAndUiReachTheScreen) {
  // Kept for the life of the program: tearing GL down at exit unloads the driver, whose own allocations would
  // then read as leaks of an unknown module.
  static auto* context = new platform::ContextResult(platform::GraphicsContext::createOffscreen(160, 240));
  // A machine that can't create an offscreen context skips the test instead of failing it.
  if (!*context) GTEST_SKIP() << context->error;
  auto renderer = render::Renderer::create({.msaaSamples = 0});
  ASSERT_NE(renderer, nullptr);
  World world;
  GraphicsService& service = world.service<GraphicsService>();
  service.setRenderer(renderer.get(), 160, 240, context->context->framebuffer());
  world.createEmptyScene();
  SceneObject& cameraObject = world.createObject("camera");
  cameraObject.transform().setPosition(Vec3(0, 0, -5));
  cameraObject.addComponent<Camera>().clearColor = Color::black();
  SceneObject& sun = world.createObject("sun");
  sun.transform().setRotation(quaternion::fromEuler(30, 0, 0));
  sun.addComponent<Light>();
  SceneObject& box = world.createObject("box");
  auto& mesh = box.addComponent<MeshRenderer>();
  // Under lit shading the red at the centre would vary with the angle of the sun, while the check
  // below needs it above 200.
  mesh.shaderName = "Unlit";
  mesh.color = Color::red();

  ui::UiEventSystem::ensure(world).setScreen(160, 240);
  SceneObject& canvas = world.createObject("canvas");
  canvas.addComponent<ui::Canvas>();
  SceneObject& panel = world.createObject("panel");
  panel.transform().setParent(&canvas.transform(), false);
  auto& rect = panel.addComponent<ui::RectTransform>();
  // Anchors, pivot and position all sit at the lower-left corner, so the panel covers pixels 0 to
  // 40 in both directions and the sample at (10, 10) falls inside it.
  rect.setAnchorMin(Vec2(0, 0));
  rect.setAnchorMax(Vec2(0, 0));
  rect.setPivot(Vec2(0, 0));
  rect.setAnchoredPosition(Vec2(0, 0));
  rect.setSizeDelta(Vec2(40, 40));
  panel.addComponent<ui::Image>().setColor(Color::blue());

  world.tick(1.0 / 60.0);
  const render::FrameCapture frame = renderer->readPixels();
  // The camera at z = -5 looks along +Z at the box at the origin, so the box covers the middle of
  // the 160 by 240 frame.
  const auto centre = frame.at(80, 120);
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[2], 60);
  const auto corner = frame.at(10, 10);
  EXPECT_GT(corner[2], 200);
  EXPECT_LT(corner[0], 60);
  // Close to the corner opposite the panel and away from the box, so only the black clear colour
  // should be there.
  const auto background = frame.at(150, 230);
  EXPECT_LT(background[0] + background[1] + background[2], 30);

  // The service holds a plain pointer, so it is detached while the renderer still exists.
  service.setRenderer(nullptr, 0, 0);
}
