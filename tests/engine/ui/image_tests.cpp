#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/fill_geometry.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

constexpr Rect kRect{-100.0f, -50.0f, 200.0f, 100.0f};  // area 20000
constexpr Vec4 kUv{0.0f, 0.0f, 1.0f, 1.0f};

UiMesh fill(FillMethod method, float amount, int origin = 0, bool clockwise = true) {
  UiMesh mesh;
  appendFill(mesh, kRect, kUv, Color::white(),
             {.method = method, .origin = origin, .amount = amount, .clockwise = clockwise});
  return mesh;
}

// Every vertex of the mesh lies in the given part of kRect (in the rectangle normalised to 0..1).
bool within(const UiMesh& mesh, Rect normalisedPart) {
  for (const UiVertex& v : mesh.vertices) {
    const Vec2 n = (v.position - kRect.min()) / kRect.size();
    if (n.x < normalisedPart.x - 1e-4f || n.x > normalisedPart.x + normalisedPart.width + 1e-4f ||
        n.y < normalisedPart.y - 1e-4f || n.y > normalisedPart.y + normalisedPart.height + 1e-4f) {
      return false;
    }
  }
  return true;
}

TEST_F(UiTest, FillAmountIsClampedByItsSetterButNaNPasses) {
  Canvas& canvas = makeCanvas();
  Image& image = makeImage("Bar", canvas);
  EXPECT_EQ(image.fillAmount(), 1.0f);
  EXPECT_TRUE(image.fillClockwise());
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  for (const auto& [given, stored] : cases) {
    image.setFillAmount(given);
    EXPECT_EQ(image.fillAmount(), stored) << "set " << given;
  }
  image.setFillAmount(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(image.fillAmount()));
}

TEST_F(UiTest, ChangingTheFillMethodResetsTheOrigin) {
  Canvas& canvas = makeCanvas();
  Image& image = makeImage("Dial", canvas);
  image.setFillMethod(FillMethod::Radial360);
  image.setFillOrigin(2);
  image.setFillMethod(FillMethod::Radial360);
  EXPECT_EQ(image.fillOrigin(), 2) << "setting the same method is no change";
  image.setFillMethod(FillMethod::Horizontal);
  EXPECT_EQ(image.fillOrigin(), 0);
}

TEST(FillGeometry, LinearFillsCoverTheAmountFromTheirOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    Rect part;  // normalised
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, {0.0f, 0.0f, 0.3f, 1.0f}},
      {FillMethod::Horizontal, 1, {0.7f, 0.0f, 0.3f, 1.0f}},
      {FillMethod::Vertical, 0, {0.0f, 0.0f, 1.0f, 0.3f}},
      {FillMethod::Vertical, 1, {0.0f, 0.7f, 1.0f, 0.3f}},
  };
  for (const Case& c : cases) {
    const UiMesh mesh = fill(c.method, 0.3f, c.origin);
    EXPECT_NEAR(mesh.area(), 0.3f * 20000.0f, 0.5f) << static_cast<int>(c.method) << "/" << c.origin;
    EXPECT_TRUE(within(mesh, c.part)) << static_cast<int>(c.method) << "/" << c.origin;
  }
  // The uvs are cut with the quad: a left-origin fill of 0.3 reaches u = 0.3.
  float maxU = 0.0f;
  for (const UiVertex& v : fill(FillMethod::Horizontal, 0.3f).vertices) maxU = std::max(maxU, v.uv.x);
  EXPECT_NEAR(maxU, 0.3f, 1e-6f);
}

TEST(FillGeometry, AreaIsProportionalToTheAmountForEveryMethod) {
  // Radial sectors of a rectangle grow linearly between the directions to its corners and edge middles, so the
  // amounts tested are those where a sector ends on one of them.
  const FillMethod methods[] = {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                                FillMethod::Radial180, FillMethod::Radial360};
  const float amounts[] = {0.125f, 0.25f, 0.5f, 0.625f, 0.75f, 1.0f};
  for (FillMethod method : methods) {
    for (int origin = 0; origin < 4; ++origin) {
      for (bool clockwise : {true, false}) {
        for (float amount : amounts) {
          // Round a corner or an edge's middle, only the half-way sector ends on a corner or a middle.
          const bool cornerOrEdge = method == FillMethod::Radial90 || method == FillMethod::Radial180;
          if (cornerOrEdge && amount != 0.5f && amount != 1.0f) continue;
          EXPECT_NEAR(fill(method, amount, origin, clockwise).area(), amount * 20000.0f, 1.0f)
              << "method " << static_cast<int>(method) << " origin " << origin << " clockwise " << clockwise
              << " amount " << amount;
        }
      }
    }
  }
}

TEST(FillGeometry, Radial360SweepsFromTheOriginEdgeInItsSense) {
  struct Case {
    int origin;
    bool clockwise;
    Rect quarter;  // normalised quadrant a fill of 0.25 covers
  };
  const Case cases[] = {
      {0, true, {0.0f, 0.0f, 0.5f, 0.5f}},   // bottom, clockwise on screen: towards the left
      {0, false, {0.5f, 0.0f, 0.5f, 0.5f}},  // bottom, counter-clockwise: towards the right
      {2, true, {0.5f, 0.5f, 0.5f, 0.5f}},   // top, clockwise: towards the right
      {1, true, {0.5f, 0.0f, 0.5f, 0.5f}},   // right, clockwise: downwards
      {3, true, {0.0f, 0.5f, 0.5f, 0.5f}},   // left, clockwise: upwards
  };
  for (const Case& c : cases) {
    const UiMesh mesh = fill(FillMethod::Radial360, 0.25f, c.origin, c.clockwise);
    EXPECT_TRUE(within(mesh, c.quarter)) << "origin " << c.origin << " clockwise " << c.clockwise;
    EXPECT_NEAR(mesh.area(), 5000.0f, 1.0f);
  }
  // A thin sector from the bottom clockwise lies just left of the bottom edge's middle.
  const UiMesh sliver = fill(FillMethod::Radial360, 0.02f);
  EXPECT_TRUE(within(sliver, {0.0f, 0.0f, 0.5f, 0.5f}));
  EXPECT_GT(sliver.area(), 0.0f);
}

TEST(FillGeometry, RadialCornerAndEdgeFillsStartAlongTheirOrigin) {
  // Radial 90 round the lower-left corner, half way: clockwise keeps the upper-left triangle.
  const UiMesh corner = fill(FillMethod::Radial90, 0.5f, 0, true);
  for (const UiVertex& v : corner.vertices) {
    const Vec2 n = (v.position - kRect.min()) / kRect.size();
    EXPECT_GE(n.y + 1e-4f, n.x);
  }
  // Radial 180 from the bottom edge's middle, half way: clockwise fills the left half.
  EXPECT_TRUE(within(fill(FillMethod::Radial180, 0.5f, 0, true), {0.0f, 0.0f, 0.5f, 1.0f}));
  EXPECT_TRUE(within(fill(FillMethod::Radial180, 0.5f, 0, false), {0.5f, 0.0f, 0.5f, 1.0f}));
}

TEST(FillGeometry, NothingOrNaNUncoversNothing) {
  EXPECT_TRUE(fill(FillMethod::Radial360, 0.0f).indices.empty());
  EXPECT_TRUE(fill(FillMethod::Horizontal, std::numeric_limits<float>::quiet_NaN()).indices.empty());
  EXPECT_NEAR(fill(FillMethod::Radial360, 7.0f, 9).area(), 20000.0f, 1.0f) << "over-full and a bad origin";
}

TEST_F(UiTest, SimpleImagesDrawTheWholeSpriteAndFilledOnesTheirPart) {
  Canvas& canvas = makeCanvas();
  Image& image = makeImage("Picture", canvas, Vec2(0.0f), Vec2(200.0f, 100.0f));
  image.setSprite(Sprite{.texture = "atlas", .uv = Vec4(0.5f, 0.0f, 1.0f, 0.5f)});
  UiMesh mesh;
  image.buildMesh(mesh);
  EXPECT_NEAR(mesh.area(), 20000.0f, 0.5f);
  EXPECT_EQ(mesh.vertices[2].uv, Vec2(1.0f, 0.5f));

  image.setType(ImageType::Filled);
  image.setFillMethod(FillMethod::Horizontal);
  image.setFillAmount(0.5f);
  mesh.clear();
  image.buildMesh(mesh);
  EXPECT_NEAR(mesh.area(), 10000.0f, 0.5f);
}

}  // namespace
