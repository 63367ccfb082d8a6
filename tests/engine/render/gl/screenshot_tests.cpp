#include <gtest/gtest.h>

#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/primitives.hpp"
#include "engine/render/gl/text.hpp"
#include "gl_fixture.hpp"

namespace engine::render {
namespace {

// The weights are the Rec. 709 luma coefficients and sum to 1, so white gives 255 and the
// thresholds below are on a 0 to 255 scale. Alpha is ignored.
float luminance(const std::array<std::uint8_t, 4>& p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// The lit test scene: a box on a plane with its shadow, a tapered tentacle, a half-filled UI bar and
// a text label. Pixel checks land where each element must be.
class LitScene : public testing::GlTest {
 protected:
  void SetUp() override {
    testing::GlTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // tested here before renderer_ is used.
    if (IsSkipped() || HasFatalFailure()) return;
    font_ = Font::loadDefault(true);
    if (font_) renderer_->uploadFont(*font_);
  }

  // Both the rendering and the projection in worldPixel() use this camera. Changing the pose or
  // field of view moves each pixel sampled from a world position.
  CameraView camera() const {
    CameraView c;
    c.position = {0, 3.5f, -7};
    c.rotation = glm::angleAxis(glm::radians(22.0f), Vec3(1, 0, 0));
    c.fieldOfViewDegrees = 55.0f;
    c.clearColor = {0.55f, 0.72f, 0.9f, 1};
    return c;
  }
  LineDraw tentacle() const {
    LineDraw line;
    for (int i = 0; i < 20; ++i) {
      // Dividing by 19 puts the last of the 20 points exactly at t = 1.
      const float t = static_cast<float>(i) / 19.0f;
      line.points.emplace_back(-1.9f + std::sin(t * 2.5f) * 0.6f, 0.15f + t * 2.6f, -1.6f + t * 0.8f);
    }
    line.startWidth = 0.45f;
    line.endWidth = 0.08f;
    line.startColor = {0.55f, 0.15f, 0.75f, 1};
    line.endColor = {0.95f, 0.45f, 0.85f, 1};
    return line;
  }
  static constexpr UiRect kBar{20, 24, 200, 36};
  static constexpr UiRect kLabel{10, kHeight - 70, 250, 56};
  static constexpr Vec3 kLightDirection{1.0f, -1.0f, 0.2f};

  void drawScene() {
    box_ = renderer_->createMesh(primitives::box(Vec3(1.5f)));
    plane_ = renderer_->createMesh(primitives::plane(30, 30, 1));
    begin();
    renderer_->submitCamera(camera());
    renderer_->setDirectionalLight({.direction = kLightDirection, .intensity = 1.1f});
    // No contact shade: the checks below read the sun's and the ambient light's share alone.
    renderer_->setEnvironment({.contactShade = 0.0f});
    renderer_->submitMesh(plane_, Material(Shader(ShaderKind::Lit), {0.62f, 0.66f, 0.58f, 1}), Mat4(1.0f));
    renderer_->submitMesh(box_, Material(Shader(ShaderKind::Lit), {0.95f, 0.45f, 0.15f, 1}),
                          glm::translate(Mat4(1.0f), Vec3(0, 0.75f, 0)));
    renderer_->submitLine(tentacle());
    UiDrawList ui;
    ui.addQuad({kBar.x - 3, kBar.y - 3, kBar.width + 6, kBar.height + 6}, {0.1f, 0.1f, 0.12f, 0.9f});
    ui.addHorizontalFill(kBar, 0.5f, {1.0f, 0.1f, 0.6f, 1});
    if (font_) {
      appendText(ui, *font_, "TENDRILS 42", kLabel,
                 {.pixelSize = 36, .color = Color::white(), .vertical = VerticalAlign::Middle, .outlineWidth = 2});
    }
    renderer_->submitUi(ui);
    renderer_->endFrame();
    image_ = renderer_->readPixels();
  }

  // The point must be in view and not hidden by something nearer, because the projected position,
  // truncated to integers, is used directly as the pixel index.
  std::array<std::uint8_t, 4> worldPixel(const Vec3& world) const {
    const Vec3 s = worldToScreenPoint(camera(), kWidth, kHeight, world);
    return image_.at(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  // The range is half-open: x = 20 with width 99 covers columns 20 to 118. The predicate is a
  // plain function pointer, so a lambda passed here cannot capture.
  int countInRect(const UiRect& r, bool (*predicate)(const std::array<std::uint8_t, 4>&)) const {
    int count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.top()); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) count += predicate(image_.at(x, y));
    }
    return count;
  }

  std::optional<Font> font_;
  MeshHandle box_;
  MeshHandle plane_;
  FrameCapture image_;
};

TEST_F(LitScene, ScreenshotShowsEachElementWhereItMustBe) {
  drawScene();
  ASSERT_TRUE(renderer_->saveScreenshot("render_lit_scene.png"));
  std::printf("screenshot: render_lit_scene.png (%dx%d), %d draw calls, %lld triangles\n", kWidth, kHeight,
              renderer_->stats().drawCalls, renderer_->stats().triangles);

  // The box's front face (facing the camera, half lit by the grazing light): orange, not grey.
  const auto face = worldPixel({0.2f, 0.5f, -0.75f});
  EXPECT_GT(face[0], face[1] + 40) << "box face should be orange";
  EXPECT_GT(face[1], face[2] + 20);
  EXPECT_GT(luminance(face), 60.0f);
  // The top is turned to the light: brighter than the front.
  const auto top = worldPixel({0.0f, 1.5f, -0.2f});
  // The light vector is about 1.43 long, so its cosine is 1 / 1.43 = 0.70 on the top but 0.2 /
  // 1.43 = 0.14 on the front.
  EXPECT_GT(luminance(top), luminance(face));

  // The top centre's shadow falls along the light onto the ground, right of the box.
  const Vec3 d = glm::normalize(kLightDirection);
  // Follows the light until it has dropped 1.5 units, which gives (1.5, 0, 0.3). The box ends at x
  // = 0.75 and its shadow at 2.25, so the sample at x = 1.65 lies well inside the shadow.
  const Vec3 shadowPoint = Vec3(0, 1.5f, 0) + d * (1.5f / -d.y);
  const auto shadow = worldPixel(shadowPoint + Vec3(0.15f, 0, 0));
  const auto litGround = worldPixel({-1.2f, 0, 2.5f});
  EXPECT_LT(luminance(shadow), luminance(litGround) * 0.75f)
      << "shadow " << luminance(shadow) << " vs lit ground " << luminance(litGround);
  EXPECT_GT(luminance(litGround), 100.0f);

  // The tentacle: purple pixels around its middle.
  const LineDraw line = tentacle();
  const auto onLine = worldPixel(line.points[9]);
  EXPECT_GT(onLine[2], onLine[1] + 30) << "tentacle pixels should be purple";
  EXPECT_GT(onLine[0], onLine[1] + 30);

  // The bar: magenta on the left half, the dark frame on the right half.
  const auto filled =
      image_.at(static_cast<int>(kBar.x + kBar.width * 0.25f), static_cast<int>(kBar.y + kBar.height / 2));
  const auto unfilled =
      image_.at(static_cast<int>(kBar.x + kBar.width * 0.75f), static_cast<int>(kBar.y + kBar.height / 2));
  // The fill colour (1.0, 0.1, 0.6) is about 255, 26, 153 in bytes.
  EXPECT_GT(filled[0], 240);
  EXPECT_LT(filled[1], 40);
  EXPECT_GT(filled[2], 130);
  EXPECT_LT(unfilled[0], 40);
  // The margins keep the fill's edge at x = 120 out of both counts: the left one stops at column
  // 118 and the right one starts at 121. The left holds 99 * 36 = 3564 pixels, against a threshold
  // of 3420.
  const int magentaLeft = countInRect({kBar.x, kBar.y, kBar.width / 2 - 1, kBar.height},
                                      [](const auto& p) { return p[0] > 200 && p[1] < 60; });
  const int magentaRight = countInRect({kBar.x + kBar.width / 2 + 1, kBar.y, kBar.width / 2 - 1, kBar.height},
                                       [](const auto& p) { return p[0] > 200 && p[1] < 60; });
  EXPECT_GT(magentaLeft, static_cast<int>(kBar.width / 2 * kBar.height * 0.95f));
  EXPECT_EQ(magentaRight, 0);

  // The label: white glyph pixels inside its rectangle, none in the sky beside it.
  if (!font_) GTEST_SKIP() << "no font: text not checked";
  auto white = [](const std::array<std::uint8_t, 4>& p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; };
  auto dark = [](const std::array<std::uint8_t, 4>& p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; };
  EXPECT_GT(countInRect(kLabel, white), 400);
  EXPECT_GT(countInRect(kLabel, dark), 200) << "the outline";
  // This strip lies below the label, with a gap of 20 pixels that keeps the outline and glyph
  // edges out.
  EXPECT_EQ(countInRect({kLabel.x, kLabel.y - 80, kLabel.width, 60}, white), 0);
}

TEST_F(LitScene, StatsOverlayDrawsTextAtTheMiddleOfTheLeftEdge) {
  if (!font_) GTEST_SKIP() << "no font";
  for (int frame = 0; frame < 2; ++frame) {
    begin();
    CameraView c = camera();
    c.clearColor = {0, 0, 0, 1};
    renderer_->submitCamera(c);
    renderer_->drawStatsOverlay(*font_);
    renderer_->endFrame();
  }
  image_ = renderer_->readPixels();
  // Clear of the HUD's top and bottom strips, where the game's counters are.
  const UiRect middleLeft{0, kHeight * 0.5f - 40.0f, 180, 80};
  EXPECT_GT(countInRect(middleLeft, [](const auto& p) { return p[1] > 200; }), 50);
  // With a black clear colour, a bright green channel can only come from the overlay. The bands
  // above and below start 45 pixels from the centre line, 5 beyond the counted rectangle.
  EXPECT_EQ(countInRect({0, kHeight * 0.5f + 45.0f, kWidth, kHeight * 0.5f - 45.0f},
                        [](const auto& p) { return p[1] > 200; }),
            0);
  EXPECT_EQ(countInRect({0, 0, kWidth, kHeight * 0.5f - 45.0f}, [](const auto& p) { return p[1] > 200; }), 0);
}

}  // namespace
}  // namespace engine::render
