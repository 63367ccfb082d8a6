/*
 * Checks how a canvas gets its size and scale from the screen and how canvases are listed. The
 * fixture supplies an event system that holds the screen size; changing the screen there, or a
 * setting on a CanvasScaler, has to show in the canvas and its children at the next read, as these
 * tests run no frames of their own. One test builds a bare world instead, to see what a canvas
 * does without that event system.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// One scaler setup and the scale it should give. The reference resolution is the same for all rows
// and is set in the loop.
struct ScaleCase {
  const char* name;
  ScaleMode mode;
  ScreenMatchMode match;
  // The blend between the two ratios: 0 takes the width's, 1 the height's.
  float matchWidthOrHeight;
  // Decides the result in the constant pixel size row; the other rows leave it at 1.
  float scaleFactor;
  // Screen pixels per canvas unit.
  float expectedScale;
};

// 1080 x 1920 against a 1080 x 960 reference: the width ratio is 1, the height ratio 2.
TEST_F(UiTest, CanvasScaleFollowsTheScalerMode) {
  // Expand takes the smaller ratio, 1, and Shrink the larger, 2. The halfway match blends
  // logarithms: log2 of the ratios is 0 and 1, the middle is 0.5, and 2 to the power 0.5 is about
  // 1.414, where a plain average would give 1.5.
  const ScaleCase cases[] = {
      {"match width", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f, 1.0f},
      {"match halfway (log space)", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f,
       std::sqrt(2.0f)},
      {"match height", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f, 2.0f},
      {"expand", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0.0f, 1.0f, 1.0f},
      {"shrink", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0.0f, 1.0f, 2.0f},
      {"constant pixel size", ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 3.0f, 3.0f},
  };
  for (const ScaleCase& c : cases) {
    Canvas& canvas = makeCanvas(c.name);
    auto& scaler = canvas.sceneObject().addComponent<CanvasScaler>();
    scaler.setReferenceResolution(Vec2(1080.0f, 960.0f));
    scaler.setScreenMatchMode(c.match);
    scaler.setMatchWidthOrHeight(c.matchWidthOrHeight);
    scaler.setScaleFactor(c.scaleFactor);
    scaler.setScaleMode(c.mode);

    EXPECT_NEAR(canvas.scaleFactor(), c.expectedScale, 1e-4f) << c.name;
    // The size is in canvas units, so it shrinks as the scale grows: at scale 2 the canvas is 540
    // x 960 units, at scale 3 it is 360 x 640.
    const Vec2 size = canvas.rectTransform().size();
    EXPECT_NEAR(size.x, kScreenWidth / c.expectedScale, 1e-2f) << c.name;
    EXPECT_NEAR(size.y, kScreenHeight / c.expectedScale, 1e-2f) << c.name;
    // Whatever the scale, the canvas covers the screen exactly.
    const Rect covered = canvas.rectTransform().worldRect();
    EXPECT_NEAR(covered.x, 0.0f, 1e-2f) << c.name;
    EXPECT_NEAR(covered.y, 0.0f, 1e-2f) << c.name;
    EXPECT_NEAR(covered.width, kScreenWidth, 1e-2f) << c.name;
    EXPECT_NEAR(covered.height, kScreenHeight, 1e-2f) << c.name;
  }
}

// With anchors and pivot at (1, 1) and no offset, the child's position is the canvas's top right
// corner. It therefore equals the screen size, and turning the screen has to move it without the
// child being touched.
TEST_F(UiTest, ScreenChangesResizeCanvasesAndRelayTheirChildren) {
  Canvas& canvas = makeCanvas();
  RectTransform& corner = makeRect("TopRight", canvas, Vec2(0.0f), Vec2(50.0f));
  corner.setAnchors(Vec2(1.0f), Vec2(1.0f));
  corner.setPivot(Vec2(1.0f));
  EXPECT_EQ(Vec2(corner.transform().position()), Vec2(1080.0f, 1920.0f));

  events->setScreen(1920, 1080);
  EXPECT_EQ(canvas.pixelRect(), (Rect{0.0f, 0.0f, 1920.0f, 1080.0f}));
  EXPECT_EQ(Vec2(corner.transform().position()), Vec2(1920.0f, 1080.0f));
}

// The given area runs from x = -10 to 1990 and is cut to 0..1000, while y from 50 to 1950 already
// fits. Setting a screen without an area makes the whole screen the safe area, and nothing of the
// earlier one stays.
TEST_F(UiTest, SafeAreaIsClippedToTheScreen) {
  events->setScreen(1000, 2000, Rect{-10.0f, 50.0f, 2000.0f, 1900.0f});
  EXPECT_EQ(events->screen().safeArea, (Rect{0.0f, 50.0f, 1000.0f, 1900.0f}));
  events->setScreen(800, 600);
  EXPECT_EQ(events->screen().safeArea, (Rect{0.0f, 0.0f, 800.0f, 600.0f}));
}

// The capture comes first so that it also sees what is logged while the canvas is created. The
// forced refresh and the size query mustn't repeat the message.
TEST(CanvasWithoutEventSystem, IsEmptyAndSaysSoOnce) {
  log::LogCapture capture;
  World world;
  world.createEmptyScene();
  auto& canvas = world.createObject("Lonely").addComponent<Canvas>();
  canvas.refresh(true);
  EXPECT_EQ(canvas.rectTransform().size(), Vec2(0.0f));
  EXPECT_EQ(capture.countContaining("has no UiEventSystem"), 1);
}

// High is created before Low, so plain creation order would fail; the two canvases at 5 show that
// ties keep it. Hidden would sort between Low and High but is left out as inactive.
TEST_F(UiTest, CanvasesAreListedBySortOrderThenCreation) {
  Canvas& high = makeCanvas("High", 5);
  Canvas& low = makeCanvas("Low", -1);
  Canvas& alsoHigh = makeCanvas("AlsoHigh", 5);
  Canvas& hidden = makeCanvas("Hidden", 0);
  hidden.sceneObject().setActive(false);
  const std::vector<Canvas*> expected = {&low, &high, &alsoHigh};
  EXPECT_EQ(Canvas::activeCanvases(world), expected);
}

}  // namespace
