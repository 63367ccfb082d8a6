/*
 * Checks how a pointer drag becomes joystick input, handle travel and axis readings on a headless
 * screen. The fixture builds an area, a background and a handle, and each test ticks the world
 * once through start(), so that the joystick has set itself up before it is used. Drags either
 * call onDrag directly through dragBy or arrive as touches through the event system. A recording
 * subclass notes the raw values on their way to the input handling, so that they can be compared
 * with the limited result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/joystick.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// Records what the drag handling hands to the input handling, as an extending joystick sees it.
struct RecordingJoystick : Joystick {
  // Notes the arguments, then forwards them so that the joystick still behaves as usual. The
  // magnitude arrives uncut and in background radii: a drag of 150 pixels over a radius of 100 is
  // recorded as 1.5, although the input ends at 1.
  void handleInput(float magnitude, const Vec2& normalised, const Vec2& radius) override {
    magnitudes.push_back(magnitude);
    directions.push_back(normalised);
    radii.push_back(radius);
    Joystick::handleInput(magnitude, normalised, radius);
  }
  std::vector<float> magnitudes;
  std::vector<Vec2> directions;
  std::vector<Vec2> radii;
};

class JoystickTest : public UiTest {
 protected:
  // A joystick area covering the canvas, its 200-unit background in the middle, a 50-unit handle on it.
  JoystickTest() : canvas(makeCanvas()) {
    RectTransform& area = makeRect("Joystick", canvas);
    area.setAnchors(Vec2(0.0f), Vec2(1.0f));
    area.setSizeDelta(Vec2(0.0f));
    area.sceneObject().addComponent<Image>().setColor(Color::clear());
    background = &makeRect("Background", area, Vec2(0.0f), Vec2(200.0f));
    background->sceneObject().addComponent<Image>();
    handle = &makeRect("Handle", *background, Vec2(0.0f), Vec2(50.0f));
    joystick = &area.sceneObject().addComponent<RecordingJoystick>();
    joystick->setBackground(background);
    joystick->setHandle(handle);
  }

  // One frame runs the joystick's set-up, which overwrites the background's pivot and the handle's
  // anchors, pivot and position. Options such as the handle range can be set before it and
  // survive.
  void start() { world.tick(1.0 / 60.0); }

  // The joystick's reaction to a drag at an offset (screen pixels) from the background's centre.
  Vec2 dragBy(Vec2 offset) {
    // World positions on this canvas are screen pixels, so the offset is added as it is.
    // position() is where the pivot lies, which is the centre only while the pivot is 0.5. No
    // release follows, so the input stays until the next drag.
    PointerEventData event;
    event.position = Vec2(background->transform().position()) + offset;
    joystick->onDrag(event);
    return joystick->input();
  }

  // Bound in the initialiser list because it is a reference; the world that holds the canvas
  // belongs to the base fixture and exists by then.
  Canvas& canvas;
  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  RecordingJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, DragTurnsIntoAClampedInputWithDeadZoneAndAxisOptions) {
  start();
  struct Case {
    const char* name;
    float deadZone;
    AxisOptions axes;
    Vec2 offset;
    Vec2 input;
  };
  // The offset is divided by the radius of 100, and an unused axis is dropped before the dead zone
  // and the length limit are applied. (300, 400) becomes (3, 4) of length 5, cut to (0.6, 0.8).
  // (30, 40) has length 0.5, but horizontally only 0.3 is left, which is below 0.35 and reads as
  // zero.
  const Case cases[] = {
      {"inside the rim", 0.0f, AxisOptions::Both, {50, 0}, {0.5f, 0.0f}},
      {"past the rim: cut to length 1", 0.0f, AxisOptions::Both, {300, 400}, {0.6f, 0.8f}},
      {"inside the dead zone", 0.2f, AxisOptions::Both, {10, 10}, {0.0f, 0.0f}},
      {"past the dead zone: not rescaled", 0.2f, AxisOptions::Both, {30, 0}, {0.3f, 0.0f}},
      {"horizontal only", 0.0f, AxisOptions::Horizontal, {30, 40}, {0.3f, 0.0f}},
      {"vertical only", 0.0f, AxisOptions::Vertical, {30, 40}, {0.0f, 0.4f}},
      {"vertical only, past the rim", 0.0f, AxisOptions::Vertical, {30, 400}, {0.0f, 1.0f}},
      {"dead zone tested after the axis is dropped", 0.35f, AxisOptions::Horizontal, {30, 40}, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    joystick->setDeadZone(c.deadZone);
    joystick->setAxisOptions(c.axes);
    const Vec2 input = dragBy(c.offset);
    EXPECT_NEAR(input.x, c.input.x, 1e-5f) << c.name;
    EXPECT_NEAR(input.y, c.input.y, 1e-5f) << c.name;
    EXPECT_NEAR(handle->anchoredPosition().x, c.input.x * 100.0f, 1e-3f) << c.name << ": handle follows";
    EXPECT_NEAR(handle->anchoredPosition().y, c.input.y * 100.0f, 1e-3f) << c.name << ": handle follows";
    EXPECT_EQ(joystick->direction(), Vec2(joystick->horizontal(), joystick->vertical())) << c.name;
  }
}

TEST_F(JoystickTest, HandleRangeScalesTheHandlesTravelButTheInputStaysInBackgroundRadii) {
  // Negative settings are stored as their absolute value.
  joystick->setHandleRange(-2.0f);
  EXPECT_EQ(joystick->handleRange(), 2.0f);
  joystick->setDeadZone(-0.1f);
  EXPECT_EQ(joystick->deadZone(), 0.1f);
  start();
  EXPECT_NEAR(dragBy(Vec2(50.0f, 0.0f)).x, 0.5f, 1e-5f) << "half a radius out";
  // Input times radius times handle range: 0.5 x 100 x 2 = 100.
  EXPECT_NEAR(handle->anchoredPosition().x, 100.0f, 1e-3f) << "the handle travels twice as far";
  EXPECT_NEAR(joystick->magnitudes.back(), 0.5f, 1e-5f) << "the extension point sees radii too";
  EXPECT_NEAR(dragBy(Vec2(0.0f, 150.0f)).y, 1.0f, 1e-5f);
  EXPECT_NEAR(joystick->magnitudes.back(), 1.5f, 1e-5f);
  EXPECT_NEAR(handle->anchoredPosition().y, 200.0f, 1e-3f) << "at most two radii out";
}

TEST_F(JoystickTest, InputIsMeasuredInScreenPixelsOfAScaledCanvas) {
  auto& scaler = canvas.sceneObject().addComponent<CanvasScaler>();
  scaler.setScaleFactor(2.0f);  // the 200-unit background is 400 pixels wide
  start();
  // The radius is 100 units x 2 = 200 pixels, so 100 pixels give 0.5. The handle is placed in
  // canvas units and moves 0.5 x 100 = 50.
  EXPECT_NEAR(dragBy(Vec2(100.0f, 0.0f)).x, 0.5f, 1e-5f);
  EXPECT_NEAR(handle->anchoredPosition().x, 50.0f, 1e-3f);
}

TEST_F(JoystickTest, SnappingPicksTheNearestOfEightDirections) {
  start();
  joystick->setSnapX(true);
  joystick->setSnapY(true);
  dragBy(Vec2(30.0f, 5.0f));  // nearly right
  EXPECT_EQ(joystick->direction(), Vec2(1.0f, 0.0f));
  dragBy(Vec2(-30.0f, 30.0f));  // up-left diagonal
  EXPECT_EQ(joystick->direction(), Vec2(-1.0f, 1.0f));
  dragBy(Vec2(2.0f, -30.0f));  // nearly down
  EXPECT_EQ(joystick->direction(), Vec2(0.0f, -1.0f));
  EXPECT_NEAR(joystick->input().y, -0.3f, 1e-5f) << "snapping changes the readings, not the input";
  joystick->setAxisOptions(AxisOptions::Horizontal);
  // Only x counts now: 3 / 100 = 0.03 already reads as 1, though the drag is almost vertical.
  dragBy(Vec2(3.0f, 30.0f));
  EXPECT_EQ(joystick->horizontal(), 1.0f) << "one axis: any push snaps to its sign";
}

TEST_F(JoystickTest, ATouchDragAndReleaseThroughTheEventSystem) {
  start();
  const Vec2 centre(background->transform().position());
  down(centre + Vec2(60.0f, 0.0f));
  EXPECT_NEAR(joystick->horizontal(), 0.6f, 1e-5f) << "pointer-down counts as a drag";
  move(centre + Vec2(0.0f, -250.0f));
  EXPECT_NEAR(joystick->vertical(), -1.0f, 1e-5f);
  EXPECT_NEAR(handle->anchoredPosition().y, -100.0f, 1e-3f);
  // What the extension point received on that move: length 2.5, straight down, radius 100.
  EXPECT_NEAR(joystick->magnitudes.back(), 2.5f, 1e-5f);
  EXPECT_NEAR(joystick->directions.back().y, -1.0f, 1e-5f);
  EXPECT_EQ(joystick->radii.back(), Vec2(100.0f));

  up(centre + Vec2(0.0f, -250.0f));
  EXPECT_EQ(joystick->direction(), Vec2(0.0f));
  EXPECT_EQ(handle->anchoredPosition(), Vec2(0.0f));
}

TEST_F(JoystickTest, SetUpCentresTheBackgroundAndHandleAndAppliesVisibility) {
  // These off-centre values have to be set before start(), or the set-up would have nothing to
  // correct.
  background->setPivot(Vec2(0.0f));
  handle->setAnchors(Vec2(0.0f), Vec2(1.0f));
  handle->setAnchoredPosition(Vec2(12.0f, 3.0f));
  joystick->setVisible(false);
  start();
  EXPECT_EQ(background->pivot(), Vec2(0.5f));
  EXPECT_EQ(handle->anchorMin(), Vec2(0.5f));
  EXPECT_EQ(handle->anchorMax(), Vec2(0.5f));
  EXPECT_EQ(handle->pivot(), Vec2(0.5f));
  EXPECT_EQ(handle->anchoredPosition(), Vec2(0.0f));
  EXPECT_FALSE(background->sceneObject().activeSelf());
}

TEST_F(JoystickTest, ScreenPointsConvertToTheBackgroundsAnchoredPosition) {
  start();
  // The canvas point is the screen point (640, 1010); less the screen centre (540, 960) it is
  // (100, 50) again, as the background's anchors are centred.
  EXPECT_EQ(joystick->screenPointToAnchoredPosition(screen(Vec2(100.0f, 50.0f))), Vec2(100.0f, 50.0f));
  background->setAnchors(Vec2(0.0f), Vec2(0.0f));  // hung from the area's lower-left corner
  const Vec2 p = joystick->screenPointToAnchoredPosition(Vec2(300.0f, 200.0f));
  EXPECT_EQ(p, Vec2(300.0f, 200.0f));
  background->setAnchoredPosition(p);
  EXPECT_EQ(Vec2(background->transform().position()), Vec2(300.0f, 200.0f));
}

}  // namespace
