#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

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

namespace {

// An offscreen 160x240 frame with a camera 5 m in front of the origin looking at it, a sun, and black behind.
struct SmallScene {
  static platform::ContextResult* context() {
    // Kept for the life of the program: tearing GL down at exit unloads the driver, whose own allocations would
    // then read as leaks of an unknown module.
    static auto* made = new platform::ContextResult(platform::GraphicsContext::createOffscreen(160, 240));
    return made;
  }
  SmallScene() {
    renderer = render::Renderer::create({.msaaSamples = 0});
    service = &world.service<GraphicsService>();
    service->setRenderer(renderer.get(), 160, 240, context()->context->framebuffer());
    world.createEmptyScene();
    SceneObject& cameraObject = world.createObject("camera");
    cameraObject.transform().setPosition(Vec3(0, 0, -5));
    cameraObject.addComponent<Camera>().clearColor = Color::black();
    SceneObject& sun = world.createObject("sun");
    sun.transform().setRotation(quaternion::fromEuler(30, 0, 0));
    sun.addComponent<Light>();
  }
  ~SmallScene() { service->setRenderer(nullptr, 0, 0); }
  render::FrameCapture frame() {
    world.tick(1.0 / 60.0);
    return renderer->readPixels();
  }
  int draws() {
    world.tick(1.0 / 60.0);
    world.tick(1.0 / 60.0);  // stats are those of the last completed frame
    // The shadow map's and the camera's (a software rasteriser's depth pre-pass draws the opaque world once more).
    return renderer->stats().drawCalls - renderer->stats().prepassDrawCalls;
  }
  std::unique_ptr<render::Renderer> renderer;
  World world;
  GraphicsService* service = nullptr;
};

bool isRed(const std::array<std::uint8_t, 4>& p) { return p[0] > 150 && p[1] < 60 && p[2] < 60; }

}  // namespace

// A scene built from components draws through the service: a red box in front of the camera, a blue UI image in
// the lower-left corner.
TEST(GraphicsScene, CameraMeshAndUiReachTheScreen) {
  if (!*SmallScene::context()) GTEST_SKIP() << SmallScene::context()->error;
  SmallScene scene;
  ASSERT_NE(scene.renderer, nullptr);
  World& world = scene.world;
  SceneObject& box = world.createObject("box");
  auto& mesh = box.addComponent<MeshRenderer>();
  mesh.shaderName = "Unlit";
  mesh.color = Color::red();

  ui::UiEventSystem::ensure(world).setScreen(160, 240);
  SceneObject& canvas = world.createObject("canvas");
  canvas.addComponent<ui::Canvas>();
  SceneObject& panel = world.createObject("panel");
  panel.transform().setParent(&canvas.transform(), false);
  auto& rect = panel.addComponent<ui::RectTransform>();
  rect.setAnchorMin(Vec2(0, 0));
  rect.setAnchorMax(Vec2(0, 0));
  rect.setPivot(Vec2(0, 0));
  rect.setAnchoredPosition(Vec2(0, 0));
  rect.setSizeDelta(Vec2(40, 40));
  panel.addComponent<ui::Image>().setColor(Color::blue());

  const render::FrameCapture frame = scene.frame();
  const auto centre = frame.at(80, 120);
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[2], 60);
  const auto corner = frame.at(10, 10);
  EXPECT_GT(corner[2], 200);
  EXPECT_LT(corner[0], 60);
  const auto background = frame.at(150, 230);
  EXPECT_LT(background[0] + background[1] + background[2], 30);
}

// A part follows its bone's pose in the palette, on top of the renderer's transform; the renderer's own shape
// stays where the renderer is.
TEST(GraphicsScene, SkinnedPartsAreDrawnAtTheirBonesPoses) {
  if (!*SmallScene::context()) GTEST_SKIP() << SmallScene::context()->error;
  SmallScene scene;
  SceneObject& body = scene.world.createObject("body");
  body.transform().setPosition(Vec3(0, 1, 0));
  auto& skin = body.addComponent<SkinnedMeshRenderer>();
  skin.shaderName = "Unlit";
  skin.shape = {"box", Vec3(0.4f)};
  skin.color = Color::blue();
  skin.bones = {{.name = "Arm", .position = Vec3(0, -1, 0)}};
  skin.parts = {{.shape = {"box", Vec3(0.4f)}, .bone = "Arm", .position = Vec3(0, -0.2f, 0), .color = Color::red()}};
  skin.resetPose();
  // Camera at z = -5 looking along +Z (+X to the right). Body centre at y = 1, part centre at y = -0.2.
  const int centreX = 80;
  const auto row = [](float y) {
    return static_cast<int>(120 + y / (2.0f * 5.0f * std::tan(glm::radians(30.0f))) * 240);
  };
  render::FrameCapture f = scene.frame();
  EXPECT_TRUE(isRed(f.at(centreX, row(-0.2f)))) << "the part at its bone's rest pose";
  EXPECT_GT(f.at(centreX, row(1.0f))[2], 150) << "the renderer's own shape";

  // Turn the bone half a turn about Z and move it 1 m right: the part now sits above the bone, at (1, 0.2).
  skin.bonePoses()[0] = {quaternion::fromEuler(0, 0, 180), Vec3(1, -1, 0)};
  f = scene.frame();
  const int right = static_cast<int>(80 + 1.0f / (2.0f * 5.0f * std::tan(glm::radians(30.0f))) * 240);
  EXPECT_FALSE(isRed(f.at(centreX, row(-0.2f))));
  EXPECT_TRUE(isRed(f.at(right, row(0.2f)))) << "the part follows the posed bone";
  EXPECT_GT(f.at(centreX, row(1.0f))[2], 150);
}

// Renderers and skinned parts with equal meshes and colours share one material until one changes its own: the
// draws of a frame depend on what differs, not on how many objects there are.
TEST(GraphicsScene, EqualRenderersAndPartsShareOneInstancedDraw) {
  if (!*SmallScene::context()) GTEST_SKIP() << SmallScene::context()->error;
  const auto drawsWith = [](int humans, bool recolourOne) {
    SmallScene scene;
    std::vector<SkinnedMeshRenderer*> skins;
    for (int i = 0; i < humans; ++i) {
      SceneObject& body = scene.world.createObject("body" + std::to_string(i));
      body.transform().setPosition(Vec3(0.3f * static_cast<float>(i % 5) - 0.6f, 0.3f * static_cast<float>(i / 5), 0));
      auto& skin = body.addComponent<SkinnedMeshRenderer>();
      skin.shape = {"capsule", Vec3(0.1f, 0.2f, 0.1f)};
      skin.color = Color::blue();
      skin.bones = {{.name = "ArmL", .position = Vec3(-0.1f, 0, 0)}, {.name = "ArmR", .position = Vec3(0.1f, 0, 0)}};
      skin.parts = {{.shape = {"capsule", Vec3(0.03f, 0.1f, 0.03f)}, .bone = "ArmL", .color = Color::red()},
                    {.shape = {"capsule", Vec3(0.03f, 0.1f, 0.03f)}, .bone = "ArmR", .color = Color::red()}};
      SceneObject& prop = scene.world.createObject("prop" + std::to_string(i));
      prop.transform().setPosition(Vec3(0.3f * static_cast<float>(i % 5) - 0.6f, -1.0f, 0));
      auto& mesh = prop.addComponent<MeshRenderer>();
      mesh.shape = {"box", Vec3(0.05f + 0.01f * static_cast<float>(i))};  // sizes differ, the mesh is shared
      mesh.color = Color::green();
      skins.push_back(&skin);
    }
    if (recolourOne) skins.front()->material().setColor(Color::white());
    const int draws = scene.draws();
    if (recolourOne) {
      EXPECT_EQ(skins.front()->material().color(), Color::white());
      EXPECT_EQ(skins.back()->material().color(), Color::blue());
    }
    return draws;
  };
  const int one = drawsWith(1, false);
  EXPECT_EQ(drawsWith(15, false), one);
  EXPECT_EQ(drawsWith(15, true), one + 2) << "one more body draw, in the camera pass and the shadow pass";
}

// Boxes, spheres, cylinders and cones of any size share one mesh per primitive and take their size from the world
// matrix: each still covers exactly its own extent on screen.
TEST(GraphicsScene, PrimitivesAreDrawnAtTheirAuthoredSize) {
  if (!*SmallScene::context()) GTEST_SKIP() << SmallScene::context()->error;
  struct Case {
    MeshShape shape;
    Vec2 inside;   // world x, y on the z = 0 plane that the shape covers
    Vec2 outside;  // and one just beyond its extent
  };
  const Case cases[] = {
      {{"box", Vec3(3.0f, 0.4f, 0.4f)}, {1.3f, 0.0f}, {0.0f, 0.4f}},
      {{"box", Vec3(0.4f, 2.0f, 0.4f)}, {0.0f, 0.8f}, {0.4f, 0.0f}},
      {{"sphere", Vec3(2.0f, 0.1f, 0.1f)}, {0.0f, 0.85f}, {0.0f, 1.2f}},  // a sphere's diameter is size.x
      {{"cylinder", Vec3(0.5f, 2.4f, 0.5f)}, {0.0f, 1.0f}, {0.45f, 0.0f}},
      {{"cone", Vec3(2.0f, 1.0f, 2.0f)}, {0.8f, -0.4f}, {0.0f, 0.7f}},
  };
  const float pixelsPerMetre = 240.0f / (2.0f * 5.0f * std::tan(glm::radians(30.0f)));
  const auto pixel = [&](const render::FrameCapture& f, Vec2 at) {
    return f.at(static_cast<int>(80 + at.x * pixelsPerMetre), static_cast<int>(120 + at.y * pixelsPerMetre));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape.primitive);
    SmallScene scene;
    auto& mesh = scene.world.createObject("shape").addComponent<MeshRenderer>();
    mesh.shaderName = "Unlit";
    mesh.color = Color::red();
    mesh.shape = c.shape;
    const render::FrameCapture f = scene.frame();
    EXPECT_TRUE(isRed(pixel(f, c.inside)));
    EXPECT_FALSE(isRed(pixel(f, c.outside)));
  }
}

// A round shape is drawn with as many sides as its size on screen needs: fewer far away, never so few that its
// outline strays from the circle by a visible amount.
TEST(GraphicsScene, RoundShapesTakeTheSidesTheirSizeOnScreenNeeds) {
  if (!*SmallScene::context()) GTEST_SKIP() << SmallScene::context()->error;
  struct Result {
    long long triangles = 0;
    int redPixels = 0;
  };
  const auto draw = [](float distance) {
    SmallScene scene;
    auto& mesh = scene.world.createObject("ball").addComponent<MeshRenderer>();
    mesh.shaderName = "Unlit";
    mesh.color = Color::red();
    mesh.castShadows = false;
    mesh.shape = {"sphere", Vec3(1.0f)};
    mesh.transform().setPosition(Vec3(0, 0, distance - 5.0f));  // the camera is at z = -5
    scene.world.tick(1.0 / 60.0);
    const render::FrameCapture f = scene.frame();
    Result r{scene.renderer->stats().triangles - scene.renderer->stats().prepassTriangles, 0};
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 160; ++x) r.redPixels += isRed(f.at(x, y)) ? 1 : 0;
    }
    return r;
  };
  const Result near = draw(5.0f);
  const Result mid = draw(12.0f);
  const Result far = draw(40.0f);
  EXPECT_LT(mid.triangles, near.triangles / 2);
  EXPECT_LT(far.triangles, mid.triangles);
  EXPECT_LE(far.triangles, 60) << "a ball a few pixels across is a handful of triangles";
  // The outline stays the circle's: the covered area within a few percent of pi r^2.
  for (const auto& [distance, result] : {std::pair{5.0f, near}, std::pair{12.0f, mid}}) {
    const float radius = 0.5f * 240.0f / (2.0f * distance * std::tan(glm::radians(30.0f)));
    const float circle = 3.14159265f * radius * radius;
    EXPECT_NEAR(static_cast<float>(result.redPixels), circle, circle * 0.06f) << "at " << distance << " m";
  }
}
