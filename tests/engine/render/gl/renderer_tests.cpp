#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/log.hpp"
#include "engine/render/gl/primitives.hpp"
#include "gl_fixture.hpp"

namespace engine::render {
namespace {

class RendererFrame : public testing::GlTest {
 protected:
  static CameraView frontCamera() {
    CameraView camera;
    camera.position = {0, 2, -30};
    camera.clearColor = {0, 0, 0, 1};
    return camera;
  }
  int drawCallsForCrowd(MeshHandle body, MeshHandle head, int humans) {
    std::vector<Mat4> bodies;
    std::vector<Mat4> heads;
    // All within the view and the shadow map, so culling keeps every instance.
    for (int i = 0; i < humans; ++i) {
      const Vec3 at(static_cast<float>(i % 40) * 0.4f - 8.0f, 0.0f, static_cast<float>(i / 40) * 0.4f);
      bodies.push_back(glm::translate(Mat4(1.0f), at + Vec3(0, 0.8f, 0)));
      heads.push_back(glm::translate(Mat4(1.0f), at + Vec3(0, 1.8f, 0)));
    }
    const Material skin(Shader(ShaderKind::Lit), Color{0.9f, 0.7f, 0.5f, 1});
    begin();
    renderer_->submitCamera(frontCamera());
    renderer_->setDirectionalLight({});
    renderer_->submitInstanced(body, skin, bodies);
    // One submission per human, as components would do: still batched by mesh and material.
    for (const Mat4& m : heads) renderer_->submitMesh(head, skin, m);
    renderer_->endFrame();
    return renderer_->stats().drawCalls - renderer_->stats().prepassDrawCalls;
  }
  // Triangles of the shadow map and the shaded camera pass (a software rasteriser's depth pre-pass draws the opaque
  // world once more).
  long long shadedTriangles() const { return renderer_->stats().triangles - renderer_->stats().prepassTriangles; }
};

TEST_F(RendererFrame, DrawCallsDoNotGrowWithTheNumberOfInstances) {
  const MeshHandle body = renderer_->createMesh(primitives::capsule(0.3f, 1.6f));
  const MeshHandle head = renderer_->createMesh(primitives::sphere(0.25f));
  const int hundred = drawCallsForCrowd(body, head, 100);
  const long long hundredTriangles = shadedTriangles();
  const int thousand = drawCallsForCrowd(body, head, 1000);
  EXPECT_EQ(hundred, thousand);
  EXPECT_EQ(thousand, 4) << "two batches, each drawn in the shadow map and in the camera";
  EXPECT_EQ(shadedTriangles(), hundredTriangles * 10);
}

TEST_F(RendererFrame, ChangedMaterialCopiesDrawSeparately) {
  const MeshHandle box = renderer_->createMesh(primitives::box());
  Material shared(Shader(ShaderKind::Unlit));
  Material changed = shared;
  changed.setColor(Color::red());
  begin();
  renderer_->submitCamera(frontCamera());
  renderer_->submitMesh(box, shared, Mat4(1.0f));
  renderer_->submitMesh(box, Material(shared), glm::translate(Mat4(1.0f), Vec3(2, 0, 0)));
  renderer_->submitMesh(box, changed, glm::translate(Mat4(1.0f), Vec3(-2, 0, 0)));
  renderer_->endFrame();
  EXPECT_EQ(renderer_->stats().drawCalls - renderer_->stats().prepassDrawCalls, 2);
}

TEST_F(RendererFrame, DestroyedHandlesAreSkippedWithOneError) {
  const MeshHandle box = renderer_->createMesh(primitives::box());
  EXPECT_TRUE(renderer_->isAlive(box));
  // The default box is 1 m wide and centred on the origin, so it ends at 0.5.
  EXPECT_NEAR(renderer_->meshBounds(box).max.x, 0.5f, 1e-6f);
  renderer_->destroyMesh(box);
  renderer_->destroyMesh(box);  // twice: a no-op
  EXPECT_FALSE(renderer_->isAlive(box));
  EXPECT_TRUE(renderer_->meshBounds(box).empty());
  // Fills the freed slot, so the old handle now has the index of a live mesh and only its
  // generation tells the two apart.
  const MeshHandle reused = renderer_->createMesh(primitives::box());
  EXPECT_EQ(reused.index, box.index) << "the slot is reused";
  EXPECT_NE(reused.generation, box.generation) << "with a new generation";
  log::LogCapture capture;
  // The stale handle is submitted in three frames, yet one error is expected in total: the report
  // must not repeat every frame.
  for (int frame = 0; frame < 3; ++frame) {
    begin();
    renderer_->submitCamera(frontCamera());
    renderer_->submitMesh(box, Material(), Mat4(1.0f));
    renderer_->endFrame();
  }
  EXPECT_EQ(capture.countAt(log::Level::Error), 1);
  // The new box in the same slot must not be drawn in place of the destroyed one.
  EXPECT_EQ(renderer_->stats().drawCalls, 0);

  const TextureHandle texture = renderer_->createTexture(TextureData::solid(2, 2, Color::red()));
  renderer_->destroyTexture(texture);
  EXPECT_FALSE(renderer_->isAlive(texture));
  // Three values cannot fill 4 by 4 pixels, so creation is refused and the handle tests false.
  EXPECT_FALSE(renderer_->createTexture(TextureData{4, 4, {1, 2, 3}})) << "bad pixel data gives no handle";
}

// A full-frame UI quad with a material, read back at a few u positions.
class GradientShaders : public testing::GlTest {
 protected:
  // Covers the framebuffer with one quad, so u runs from 0 at the left edge to 1 at the right. The
  // quad's own colour is white and the background black, which leaves the material to decide each
  // pixel and makes its alpha readable as brightness.
  FrameCapture drawQuad(const Material& material) {
    begin();
    CameraView camera;
    camera.clearColor = {0, 0, 0, 1};
    renderer_->submitCamera(camera);
    UiDrawList list;
    list.addQuad({0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)}, Color::white(),
                 {.material = material});
    renderer_->submitUi(list);
    renderer_->endFrame();
    return renderer_->readPixels();
  }
  // Maps u to a pixel column without leaving the image: 0.5 gives column 134 and 1 gives 269, the
  // last one.
  static int column(float u) { return static_cast<int>(u * (kWidth - 1)); }
};

TEST_F(GradientShaders, LinearGradientBlendsColourKeysAlongU) {
  Material m = *Material::create("Orvek/Sprites/LinearGradient");
  m.setColorArray("_Colors", {Color::red(), Color::green(), Color::blue()});
  // Before the first anchor and after the last, the end colours hold: u = 0.05 is pure red and
  // 0.95 pure blue. Position 0.65 lies halfway between 0.5 and 0.8, so green and blue are each
  // about 128.
  m.setFloatArray("_ColorAnchors", {0.2f, 0.5f, 0.8f});
  // The count is a property of its own and is set along with the two arrays.
  m.setFloat("_ColorCount", 3);
  const FrameCapture image = drawQuad(m);
  const int row = kHeight / 2;
  const auto atStart = image.at(column(0.05f), row);
  const auto atMiddle = image.at(column(0.5f), row);
  const auto between = image.at(column(0.65f), row);
  const auto atEnd = image.at(column(0.95f), row);
  EXPECT_GT(atStart[0], 250);
  EXPECT_LT(atStart[2], 5);
  EXPECT_GT(atMiddle[1], 245);
  EXPECT_NEAR(between[1], 128, 12);
  EXPECT_NEAR(between[2], 128, 12);
  EXPECT_GT(atEnd[2], 250);
  EXPECT_LT(atEnd[0], 5);
}

TEST_F(GradientShaders, LinearAlphaGradientFadesAlongU) {
  Material m = *Material::create("Orvek/Sprites/LinearAlphaGradient");
  m.setColor(Color::white());
  m.setFloatArray("_Alphas", {1.0f, 0.0f});
  m.setFloatArray("_AlphaAnchors", {0.0f, 1.0f});
  m.setFloat("_AlphaCount", 2);
  const FrameCapture image = drawQuad(m);
  const int row = kHeight / 2;
  // White over black makes red equal to alpha times 255: about 250 at u = 0.02, 128 in the middle
  // and 6 at 0.98.
  EXPECT_GT(image.at(column(0.02f), row)[0], 245);
  EXPECT_NEAR(image.at(column(0.5f), row)[0], 128, 10);
  EXPECT_LT(image.at(column(0.98f), row)[0], 10);
}

TEST_F(GradientShaders, RadialAlphaGradientFadesFromTheCentre) {
  Material m = *Material::create("Orvek/Sprites/RadialAlphaGradient");
  m.setColor(Color{1, 1, 0, 1});
  m.setFloatArray("_Alphas", {1.0f, 0.0f});
  m.setFloatArray("_AlphaAnchors", {0.0f, 1.0f});
  m.setFloat("_AlphaCount", 2);
  const FrameCapture image = drawQuad(m);
  // Distance is measured relative to the quad's half width and half height, so the fade is an
  // ellipse here. Three quarters of the way down is half the distance to the edge, which gives
  // alpha 0.5 and a value near 128.
  EXPECT_GT(image.at(kWidth / 2, kHeight / 2)[0], 245);
  EXPECT_LT(image.at(2, kHeight / 2)[0], 15) << "edge midpoint is distance 1";
  // A corner is about 1.4 from the centre, beyond the anchor at 1, where the last alpha of 0
  // holds.
  EXPECT_LT(image.at(2, 2)[0], 5) << "corners are past the last key";
  EXPECT_NEAR(image.at(kWidth / 2, kHeight * 3 / 4)[0], 128, 12);
}

// With no key arrays and no counts set, the gradient shader must fall back to the material's main
// colour, here plain blue.
TEST_F(GradientShaders, NoKeysLeaveTheMainColour) {
  const FrameCapture image =
      drawQuad(Material(*ShaderLibrary::find("Orvek/Sprites/LinearGradient"), Color{0, 0, 1, 1}));
  const auto pixel = image.at(kWidth / 2, kHeight / 2);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[2], 255);
}

TEST_F(RendererFrame, CamerasDrawInDepthOrderIntoTheirViewports) {
  CameraView left = frontCamera();
  left.viewport = {0, 0, 0.5f, 1};
  left.clearColor = {1, 0, 0, 1};
  // The higher depth draws later. In submission order the full-screen camera would come last and
  // its blue clear would wipe out the red half.
  left.depth = 1;
  CameraView whole = frontCamera();
  whole.clearColor = {0, 0, 1, 1};
  whole.depth = 0;
  begin();
  renderer_->submitCamera(left);  // submitted first, drawn second
  renderer_->submitCamera(whole);
  renderer_->endFrame();
  const FrameCapture image = renderer_->readPixels();
  EXPECT_EQ(image.at(10, 10)[0], 255);
  // Still blue only if the left camera's clear is confined to its viewport; an unconfined clear
  // would turn this side red as well.
  EXPECT_EQ(image.at(kWidth - 10, 10)[2], 255);
  EXPECT_EQ(renderer_->stats().cameras, 2);
}

// The Lit shader is built in variants (see-through, point lights) and the sky is drawn after the opaque world; each
// case draws one 6 m box in the middle of the view and checks what the variant must still do.
TEST_F(RendererFrame, LitVariantsAndTheSkyKeepTheirLook) {
  const MeshHandle box = renderer_->createMesh(primitives::box(Vec3(6.0f)));
  struct Frame {
    FrameCapture image;
    int covered = 0;  // of the 20x20 pixels at the box's centre, those that are not the background
  };
  const auto draw = [&](const Material& material, bool pointLight, float skyGradient) {
    CameraView camera = frontCamera();
    camera.position = {0, 0, -30};
    camera.skyGradient = skyGradient;
    if (skyGradient > 0.0f) camera.clearColor = {0.2f, 0.4f, 0.8f, 1};
    begin();
    renderer_->submitCamera(camera);
    if (pointLight) renderer_->addPointLight({{0, 0, -5}, Color::white(), 3.0f, 20.0f});
    renderer_->submitMesh(box, material, Mat4(1.0f));
    renderer_->endFrame();
    Frame f{renderer_->readPixels()};
    const FrameCapture& image = f.image;
    for (int y = kHeight / 2 - 10; y < kHeight / 2 + 10; ++y) {
      for (int x = kWidth / 2 - 10; x < kWidth / 2 + 10; ++x) {
        const auto p = image.at(x, y);
        if (p[0] + p[1] + p[2] > 30) ++f.covered;
      }
    }
    return f;
  };
  const Material lit(Shader(ShaderKind::Lit), Color::white());
  const Frame plain = draw(lit, false, 0.0f);
  EXPECT_EQ(plain.covered, 400) << "ambient light alone shows the whole box";
  const Frame lamp = draw(lit, true, 0.0f);
  const auto centre = [](const Frame& f) { return f.image.at(kWidth / 2, kHeight / 2)[0]; };
  EXPECT_GT(centre(lamp), centre(plain) + 40) << "a point light in front brightens the box";

  Material faded = lit;
  faded.setFloat("_SeeThrough", 0.5f);
  const Frame seeThrough = draw(faded, false, 0.0f);
  EXPECT_EQ(seeThrough.covered, 200) << "half the pixels are left out, in the ordered pattern";
  const Frame seeThroughLamp = draw(faded, true, 0.0f);
  EXPECT_EQ(seeThroughLamp.covered, 200);
  EXPECT_GT(
      seeThroughLamp.image.at(kWidth / 2, kHeight / 2)[0] + seeThroughLamp.image.at(kWidth / 2 + 1, kHeight / 2)[0],
      centre(plain) + 40);

  // Contact shade: the box's side darkens towards y = 0 and below (no sun: ambient alone, even otherwise).
  const auto at = [&](const Frame& f, float worldY) {
    return f.image.at(kWidth / 2, kHeight / 2 + static_cast<int>(worldY * kHeight / (2.0f * 27.0f * 0.57735f)))[0];
  };
  // Per vertex: a side with corners only at y = -3 and 3 runs from the full shade to none over its height.
  EXPECT_GT(at(plain, 2.5f), at(plain, -2.5f) + 15) << "darker where the side meets the ground";
  begin();
  renderer_->setEnvironment({.contactShade = 0.0f});
  CameraView camera = frontCamera();
  camera.position = {0, 0, -30};
  renderer_->submitCamera(camera);
  renderer_->submitMesh(box, lit, Mat4(1.0f));
  renderer_->endFrame();
  const Frame even{renderer_->readPixels()};
  EXPECT_NEAR(at(even, 2.5f), at(even, -2.5f), 2) << "without it the side is even";

  // The main texture, emission and fog are compiled only into the variants of materials and frames that have them.
  const auto colourAt = [&](const Material& material, const Environment& environment) {
    CameraView view = frontCamera();
    view.position = {0, 0, -30};
    begin();
    renderer_->setEnvironment(environment);
    renderer_->submitCamera(view);
    renderer_->submitMesh(box, material, Mat4(1.0f));
    renderer_->endFrame();
    return renderer_->readPixels().at(kWidth / 2, kHeight / 2);
  };
  const auto grey = colourAt(lit, {});
  Material textured = lit;
  textured.setTexture("_MainTex", renderer_->createTexture(TextureData::solid(2, 2, Color{1, 0.2f, 0.2f, 1})));
  const auto reddish = colourAt(textured, {});
  EXPECT_EQ(reddish[0], grey[0]) << "the texel's red is 1";
  EXPECT_LT(reddish[2], grey[2] - 40) << "its blue is not";
  Material glowing = lit;
  glowing.setColor("_Emission", Color{0.6f, 0.0f, 0.0f, 1});
  const auto glow = colourAt(glowing, {});
  EXPECT_GT(glow[0], grey[0] + 40);
  EXPECT_EQ(glow[2], grey[2]);
  const auto fogged = colourAt(lit, {.fog = true, .fogColor = Color{0, 1, 0, 1}, .fogStart = 0.0f, .fogEnd = 1.0f});
  EXPECT_EQ(fogged, (std::array<std::uint8_t, 4>{0, 255, 0, 255})) << "wholly in the fog";

  const Material red(Shader(ShaderKind::Unlit), Color::red());
  const Frame sky = draw(red, false, 1.0f);
  EXPECT_EQ(sky.image.at(kWidth / 2, kHeight / 2), (std::array<std::uint8_t, 4>{255, 0, 0, 255}))
      << "the sky stays behind the box";
  const auto bottom = sky.image.at(5, 5);
  const auto top = sky.image.at(5, kHeight - 5);
  EXPECT_GT(bottom[2], 150);
  EXPECT_GT(bottom[0], top[0] + 30) << "lighter towards the bottom, deeper towards the top";
}

// The shadow map takes only casters whose shadow can reach the view: a tower just left of the view, with the light
// travelling to the right, shadows the ground in view and is drawn into the map; the same tower just right of the
// view throws its shadow away from it and is left out.
TEST_F(RendererFrame, OnlyCastersWhoseShadowCanReachTheViewAreDrawnIntoTheShadowMap) {
  const MeshHandle box = renderer_->createMesh(primitives::box());
  const MeshHandle ground = renderer_->createMesh(primitives::plane(200, 200, 1));
  const Material grey(Shader(ShaderKind::Lit), Color{0.7f, 0.7f, 0.7f, 1});
  const Material stone(Shader(ShaderKind::Lit), Color{0.5f, 0.5f, 0.6f, 1});
  CameraView camera = frontCamera();  // at (0, 2, -30) looking along +z: about 9.7 m either side at z = 0
  struct Shot {
    int shadowDraws;
    int brightness;  // at a ground point in view left of the middle
  };
  const auto draw = [&](std::optional<float> towerX) {
    begin();
    renderer_->submitCamera(camera);
    renderer_->setDirectionalLight({.direction = {1.0f, -1.0f, 0.0f}});
    renderer_->submitMesh(ground, grey, glm::translate(Mat4(1.0f), Vec3(0, -2, 0)), {.castShadows = false});
    if (towerX) {
      renderer_->submitMesh(box, stone, glm::scale(glm::translate(Mat4(1.0f), Vec3(*towerX, 3, 0)), Vec3(2, 10, 2)));
    }
    renderer_->endFrame();
    const Vec3 p = worldToScreenPoint(camera, kWidth, kHeight, Vec3(-6, -2, 0));
    const auto pixel = renderer_->readPixels().at(static_cast<int>(p.x), static_cast<int>(p.y));
    return Shot{renderer_->stats().shadowDrawCalls, pixel[0] + pixel[1] + pixel[2]};
  };
  const Shot open = draw(std::nullopt);
  const Shot left = draw(-14.0f);
  const Shot right = draw(14.0f);
  EXPECT_EQ(left.shadowDraws, 1);
  EXPECT_LT(left.brightness, open.brightness - 60) << "the tower out of view still shadows the ground in view";
  EXPECT_EQ(right.shadowDraws, 0);
  EXPECT_EQ(right.brightness, open.brightness);
}

// A camera on the -z side looking along +z; a plane facing it, centred at `at`, `size` metres square.
Mat4 facingPlane(const Vec3& at, float size) {
  // Read from right to left: the plane is turned first, which takes its +y normal to -z and so
  // towards the camera, then scaled, then moved. Scaling before the move keeps the position in
  // metres.
  return glm::rotate(glm::scale(glm::translate(Mat4(1.0f), at), Vec3(size)), glm::radians(-90.0f), Vec3(1, 0, 0));
}

// Two half-transparent planes, the nearer submitted first: drawn back to front, the nearer one's colour is on top.
// Once as two batches (two materials), once as two instances of one batch (instance colours).
TEST_F(RendererFrame, TransparentMeshesBlendBackToFrontWhateverTheSubmissionOrder) {
  const MeshHandle plane = renderer_->createMesh(primitives::plane(1.0f, 1.0f, 1));
  const Color nearColour{0, 1, 0, 0.5f};
  const Color farColour{1, 0, 0, 0.5f};
  const Mat4 nearWorld = facingPlane(Vec3(0, 0, 0), 4.0f);
  const Mat4 farWorld = facingPlane(Vec3(0, 0, 5), 4.0f);
  CameraView camera;
  camera.position = {0, 0, -10};
  camera.clearColor = {0, 0, 0, 1};
  // Sorting has to work at two levels: between separate batches, and between the instances inside
  // a single one.
  for (const bool oneBatch : {false, true}) {
    SCOPED_TRACE(oneBatch ? "one batch" : "two batches");
    begin();
    renderer_->submitCamera(camera);
    if (oneBatch) {
      const Material material(Shader(ShaderKind::Sprite));
      const std::vector<Mat4> worlds{nearWorld, farWorld};
      // Matches the matrices by index, nearer plane first in both lists.
      const std::vector<Color> colours{nearColour, farColour};
      renderer_->submitInstanced(plane, material, worlds, colours);
    } else {
      renderer_->submitMesh(plane, Material(Shader(ShaderKind::Sprite), nearColour), nearWorld);
      renderer_->submitMesh(plane, Material(Shader(ShaderKind::Sprite), farColour), farWorld);
    }
    renderer_->endFrame();
    const auto centre = renderer_->readPixels().at(kWidth / 2, kHeight / 2);
    // Far first: red 0.25, green 0.5. Near first (submission order) would give red 0.5, green 0.25.
    EXPECT_NEAR(centre[0], 64, 6);
    // Half of 255 is about 128 for the nearer green; the red behind it is halved twice, to about
    // 64.
    EXPECT_NEAR(centre[1], 128, 6);
  }
}

// Culling leaves out only what cannot reach the image: an object far to the side (in neither the camera's view nor
// the shadow map), not one whose centre is outside the view but whose side reaches into it.
TEST_F(RendererFrame, CullingSkipsObjectsOutOfViewButDrawsThoseReachingIntoIt) {
  const MeshHandle box = renderer_->createMesh(primitives::box());
  CameraView camera;
  camera.position = {0, 0, -10};
  camera.clearColor = {0, 0, 0, 1};
  // At 10 m the view is about ±3.2 m wide: this box's centre is 8 m to the side, its left face at 0.
  const Mat4 reaching = glm::scale(glm::translate(Mat4(1.0f), Vec3(8, 0, 0)), Vec3(16, 2, 2));
  const Mat4 aside = glm::translate(Mat4(1.0f), Vec3(400, 0, 0));
  const Material white(Shader(ShaderKind::Unlit), Color::white());
  begin();
  renderer_->submitCamera(camera);
  renderer_->setDirectionalLight({});
  renderer_->submitMesh(box, white, reaching);
  renderer_->submitMesh(box, white, aside);
  renderer_->endFrame();
  const FrameStats& stats = renderer_->stats();
  EXPECT_EQ(stats.culled, 2) << "the box aside, from the shadow map and from the camera";
  EXPECT_EQ(shadedTriangles(), 2 * 12) << "the reaching box, in both passes";
  // Looking along +z, +x is to the right: the reaching box covers the right half of the image.
  EXPECT_EQ(renderer_->readPixels().at(kWidth * 3 / 4, kHeight / 2)[0], 255);
  EXPECT_EQ(renderer_->readPixels().at(kWidth / 4, kHeight / 2)[0], 0);
}

TEST_F(RendererFrame, LinesOutOfEveryViewAreNotBuilt) {
  CameraView camera;
  camera.position = {0, 0, -10};
  begin();
  renderer_->submitCamera(camera);
  LineDraw seen;
  seen.points = {{-1, 0, 0}, {1, 0, 0}};
  LineDraw aside = seen;
  // Only the points differ from the visible line, so position alone decides which of the two is
  // left out.
  aside.points = {{300, 0, 0}, {302, 0, 0}};
  renderer_->submitLine(seen);
  renderer_->submitLine(aside);
  renderer_->endFrame();
  EXPECT_EQ(renderer_->stats().culled, 1);
  // One line remains and no light is set, so there is a single draw call.
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

// The depth pre-pass must not change a pixel: one scene drawn by a renderer with it and one without. The scene has
// what could go wrong: boxes overlapping at many depths submitted in no order, two coplanar faces of different
// colours (the later drawn wins the tie), a see-through box (it discards, so it stays out of the pre-pass) in front
// of an opaque one, a half-transparent plane, a tube, shadows, a point light and the sky around it all.
TEST_F(RendererFrame, DepthPrePassLeavesEveryPixelAsItWas) {
  struct Picture {
    FrameCapture image;
    FrameStats stats;
  };
  const auto draw = [&](bool prepass) {
    std::string error;
    auto renderer = Renderer::create({.msaaSamples = 4, .shadowMapSize = 2048, .depthPrepass = prepass}, &error);
    EXPECT_NE(renderer, nullptr) << error;
    const MeshHandle boxMesh = renderer->createMesh(primitives::box());
    const MeshHandle ballMesh = renderer->createMesh(primitives::sphere(0.6f));
    const MeshHandle groundMesh = renderer->createMesh(primitives::plane(60, 60, 4));
    const MeshHandle quadMesh = renderer->createMesh(primitives::plane(1.0f, 1.0f, 1));
    const Material stone(Shader(ShaderKind::Lit), Color{0.6f, 0.6f, 0.7f, 1});
    const Material grass(Shader(ShaderKind::Lit), Color{0.4f, 0.7f, 0.3f, 1});
    const Material red(Shader(ShaderKind::Unlit), Color::red());
    const Material blue(Shader(ShaderKind::Unlit), Color{0.1f, 0.2f, 1.0f, 1});
    Material faded(Shader(ShaderKind::Lit), Color{0.9f, 0.8f, 0.3f, 1});
    faded.setFloat("_SeeThrough", 0.5f);
    const Material glass(Shader(ShaderKind::Sprite), Color{0.2f, 1.0f, 0.4f, 0.5f});
    CameraView camera = frontCamera();
    camera.position = {0, 6, -24};
    camera.rotation = glm::angleAxis(glm::radians(14.0f), Vec3(1, 0, 0));
    camera.clearColor = {0.3f, 0.5f, 0.9f, 1};
    camera.skyGradient = 1.0f;
    renderer->beginFrame(kWidth, kHeight, context().framebuffer());
    renderer->submitCamera(camera);
    renderer->setDirectionalLight({.direction = {0.4f, -1.0f, 0.5f}});
    renderer->addPointLight({{2, 2, -4}, Color{1, 0.6f, 0.3f, 1}, 2.0f, 8.0f});
    std::vector<Mat4> boxes;
    for (int i = 0; i < 24; ++i) {
      const float x = static_cast<float>((i * 7) % 11) - 5.0f;
      const float z = static_cast<float>((i * 5) % 13) - 6.0f;
      boxes.push_back(glm::scale(glm::translate(Mat4(1.0f), Vec3(x, 1.0f, z)), Vec3(1.5f, 2.0f + 0.1f * i, 1.5f)));
    }
    renderer->submitInstanced(boxMesh, stone, boxes);
    renderer->submitMesh(groundMesh, grass, Mat4(1.0f), {.castShadows = false});
    for (int i = 0; i < 8; ++i) {
      renderer->submitMesh(ballMesh, stone, glm::translate(Mat4(1.0f), Vec3(i - 4.0f, 3.5f, -8.0f + i)));
    }
    renderer->submitMesh(quadMesh, red, facingPlane({-3, 2, -10}, 2.0f));
    renderer->submitMesh(quadMesh, blue, facingPlane({-3, 2, -10}, 2.0f));  // the same face, drawn later: on top
    renderer->submitMesh(boxMesh, faded, glm::scale(glm::translate(Mat4(1.0f), Vec3(2, 1.5f, -12)), Vec3(3.0f)));
    renderer->submitMesh(boxMesh, stone, glm::translate(Mat4(1.0f), Vec3(2, 1.5f, -9)));  // behind the see-through
    renderer->submitMesh(quadMesh, glass, facingPlane({0, 2, -15}, 3.0f));
    renderer->submitLine({.points = {{-6, 0.5f, -14}, {-4, 3.0f, -12}, {-1, 1.0f, -13}}, .startWidth = 0.5f});
    renderer->endFrame();
    Picture picture{renderer->readPixels(), renderer->stats()};
    renderer.reset();
    return picture;
  };
  const Picture without = draw(false);
  const Picture with = draw(true);
  ASSERT_EQ(with.image.rgba.size(), without.image.rgba.size());
  long differing = 0;
  for (std::size_t i = 0; i < with.image.rgba.size(); i += 4) {
    if (std::memcmp(&with.image.rgba[i], &without.image.rgba[i], 4) != 0) ++differing;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(without.stats.prepassDrawCalls, 0);
  // Stone boxes, balls, ground, red and blue: five opaque batches; the see-through box and the glass are left out.
  EXPECT_EQ(with.stats.prepassDrawCalls, 5);
  EXPECT_EQ(with.stats.drawCalls, without.stats.drawCalls + 5);
  long blue = 0;  // the later of the two coplanar faces shows
  for (std::size_t i = 0; i < with.image.rgba.size(); i += 4) {
    if (with.image.rgba[i] < 60 && with.image.rgba[i + 2] > 230) ++blue;
  }
  EXPECT_GT(blue, 100);
}

// The GL_RENDERER string decides the defaults; what the caller gives always holds.
TEST(RendererSettingsChoice, SoftwareRasterisersGetLighterDefaultsUnlessAskedOtherwise) {
  // One row per renderer name and request, followed by the settings expected for that pair.
  struct Case {
    const char* renderer;
    // Fields left out of the request count as not asked for, and these are the ones filled from
    // the defaults.
    RendererSettings asked;
    int msaa;
    int shadowMap;
    bool software;
    bool lightFilter;
  };
  // Software renderers default to no multisampling, a 1024 shadow map and the light filter; others
  // to 4 samples, 2048 and the full filter. Each field is settled separately: asking llvmpipe for
  // 2 samples still leaves 1024. A request for 100000 is capped at 8192.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", {}, 0, 1024, true, true},
      {"softpipe", {}, 0, 1024, true, true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", {}, 4, 2048, false, false},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", {.msaaSamples = 8, .shadowMapSize = 4096}, 8, 4096, true, false},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", {.msaaSamples = 2}, 2, 1024, true, true},
      {"AMD Radeon RX 6600", {.shadowMapSize = 100000}, 4, 8192, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    // Takes the renderer name as an argument, so drivers that are not installed can be covered
    // too.
    const ResolvedRendererSettings resolved = resolveRendererSettings(c.asked, c.renderer);
    EXPECT_EQ(resolved.msaaSamples, c.msaa);
    EXPECT_EQ(resolved.shadowMapSize, c.shadowMap);
    EXPECT_EQ(resolved.softwareRasteriser, c.software);
    EXPECT_EQ(resolved.lightShadowFilter, c.lightFilter);
  }
}

}  // namespace
}  // namespace engine::render
