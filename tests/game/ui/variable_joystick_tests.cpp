/*
 * Checks how a touch joystick shows, places and slides its background in fixed, floating and
 * dynamic modes. The fixture builds a canvas, a touch area, a background and a handle, then leaves
 * the area inactive so that a test can set fields before start() activates it and runs one frame.
 * Touches are given in canvas points, turned into screen pixels and handed to the event system,
 * which acts on them at once. Only the move to the finger after a touch-down waits for the next
 * tick, so tests tick between a down and any check or move that relies on the new place.
 */
#include "game/ui/VariableJoystick.hpp"

#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/registered_types.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr double kFrame = 1.0 / 60.0;
// Far from the points the tests touch, so a background that stayed put cannot be mistaken for one
// that moved under the finger.
const Vec2 kAuthoredPlace{-300.0f, -600.0f};

// A joystick area covering a pixel-sized canvas (canvas point (0, 0) at the screen's centre), with a 200-unit
// background authored at kAuthoredPlace and a handle on it. Pointer events go through the real event system.
class VariableJoystickTest : public ::testing::Test {
 protected:
  VariableJoystickTest() {
    tests::registerAllTypes();
    log::setConsoleEnabled(false);
    world.createEmptyScene("JoystickTest");
    events = &UiEventSystem::ensure(world);
    // Has to be the same size that screen() uses for its half-screen offset, or touches would land
    // away from the canvas points the tests name.
    events->setScreen(kScreenWidth, kScreenHeight);
    SceneObject& canvasObject = world.createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    // Inactive until configured, so the joystick's hooks see the authored fields.
    SceneObject& area = world.createObjectInScene(*world.activeScene(), "Joystick", false);
    area.transform().setParent(&canvasObject.transform(), false);
    RectTransform& areaRect = ensureRectTransform(area);
    // Anchors at opposite corners with a zero size delta stretch the area over its whole parent,
    // so a touch anywhere on the canvas falls inside it.
    areaRect.setAnchors(Vec2(0.0f), Vec2(1.0f));
    areaRect.setSizeDelta(Vec2(0.0f));
    area.addComponent<Image>().setColor(Color::clear());
    // The 200-unit width makes one background radius 100 units, the factor the sliding tests use
    // to turn radii into canvas units.
    background = &makeRect("Background", area, kAuthoredPlace, Vec2(200.0f));
    background->sceneObject().addComponent<Image>();
    handle = &makeRect("Handle", background->sceneObject(), Vec2(0.0f), Vec2(50.0f));
    joystick = &area.addComponent<VariableJoystick>();
    joystick->setBackground(background);
    joystick->setHandle(handle);
  }

  RectTransform& makeRect(const std::string& name, SceneObject& parent, Vec2 anchoredPosition, Vec2 size) {
    SceneObject& object = world.createObject(name);
    object.transform().setParent(&parent.transform(), false);
    RectTransform& rect = ensureRectTransform(object);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(anchoredPosition);
    return rect;
  }

  // Activates the joystick in a mode and runs its first frame.
  void start(JoystickType type, bool visible = true) {
    // Mode and flag are set while the object is still inactive, so its first activation already
    // runs with them.
    joystick->joystickType = type;
    joystick->setVisible(visible);
    joystick->sceneObject().setActive(true);
    world.tick(kFrame);
  }

  // Shifts the origin from the screen's centre to its corner: canvas (200, 300) becomes pixel
  // (740, 1260) on the 1080 by 1920 screen.
  static Vec2 screen(Vec2 canvasPoint) { return canvasPoint + Vec2(kScreenWidth, kScreenHeight) * 0.5f; }
  void down(Vec2 canvasPoint) { events->processPointer({0, screen(canvasPoint), PointerPhase::Down}); }
  void move(Vec2 canvasPoint) { events->processPointer({0, screen(canvasPoint), PointerPhase::Move}); }
  void up(Vec2 canvasPoint) { events->processPointer({0, screen(canvasPoint), PointerPhase::Up}); }

  bool backgroundShown() const { return background->sceneObject().activeSelf(); }
  // Comparable with the canvas points passed to down() and move(), since the area fills the canvas
  // and the background is placed from its centre.
  Vec2 place() const { return background->anchoredPosition(); }

  World world;
  // Built before the constructor body runs, so the Info counts in the tests cover the whole life
  // of the fixture and not just the touches.
  log::LogCapture logs;
  UiEventSystem* events = nullptr;
  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  VariableJoystick* joystick = nullptr;
};

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(VariableJoystickTest, FixedModeFollowsTheVisibleFlagAndNeverMoves) {
  start(JoystickType::Fixed, /*visible=*/false);
  EXPECT_FALSE(backgroundShown()) << "hidden from the start";
  expectNear(joystick->fixedPosition, kAuthoredPlace, "the authored place is read before the first frame");
  down(Vec2(200.0f, 300.0f));
  move(Vec2(250.0f, 350.0f));
  world.tick(kFrame);
  EXPECT_FALSE(backgroundShown()) << "a touch does not show it";
  expectNear(place(), kAuthoredPlace, "it stays at its authored place");
  up(Vec2(250.0f, 350.0f));
  EXPECT_EQ(logs.countAt(log::Level::Info), 0) << "fixed touches log no position";
}

TEST_F(VariableJoystickTest, FixedModeWithTheVisibleFlagShowsTheBackground) {
  start(JoystickType::Fixed, /*visible=*/true);
  EXPECT_TRUE(backgroundShown());
  up(Vec2(0.0f));
  EXPECT_TRUE(backgroundShown()) << "a pointer-up does not hide a fixed joystick";
}

TEST_F(VariableJoystickTest, FloatingModeShowsUpUnderTheFingerAtTheEndOfTheTouchDownFrameAndHidesOnRelease) {
  start(JoystickType::Floating);
  EXPECT_FALSE(backgroundShown()) << "hidden until touched";
  const Vec2 finger(200.0f, 300.0f);
  down(finger);
  EXPECT_TRUE(backgroundShown()) << "shown at the touch";
  expectNear(place(), kAuthoredPlace, "still at its previous place until the end of the frame");
  // The pull from (-300, -600) to (200, 300) is (500, 900), about 1030 units and far beyond the
  // 100-unit radius, so the input is cut to unit length, roughly (0.49, 0.87).
  expectNear(joystick->input(), glm::normalize(finger - kAuthoredPlace),
             "the touch-down input is measured against the previous place");
  world.tick(kFrame);
  expectNear(place(), finger, "under the finger from the end of the touch-down frame");

  // 1.5 radii out: the same pull in dynamic mode would slide the background by 50 units, while
  // here only the input saturates at 1.
  move(finger + Vec2(150.0f, 0.0f));
  world.tick(kFrame);
  expectNear(place(), finger, "a floating joystick never slides");
  EXPECT_NEAR(joystick->input().x, 1.0f, 1e-5f);

  up(finger + Vec2(150.0f, 0.0f));
  EXPECT_FALSE(backgroundShown()) << "hidden on release";
  EXPECT_EQ(joystick->input(), Vec2(0.0f));
}

TEST_F(VariableJoystickTest, DynamicModeSlidesByTheExcessBeyondTheThreshold) {
  start(JoystickType::Dynamic);
  const Vec2 finger(0.0f, 0.0f);
  down(finger);
  world.tick(kFrame);
  expectNear(place(), finger, "placed under the finger");
  struct Case {
    const char* name;
    float radii;
    float slide;  // in radii
  };
  const Case cases[] = {
      {"0.8 radii out: stays", 0.8f, 0.0f},
      {"exactly at the threshold: stays", 1.0f, 0.0f},
      {"1.5 radii out: slides 0.5 radii", 1.5f, 0.5f},
  };
  for (const Case& c : cases) {
    // All cases share one press, and an earlier slide leaves the background displaced, so it is
    // put back under the starting point before each move. The slide happens inside the move event,
    // hence no tick before the check.
    background->setAnchoredPosition(finger);
    move(finger + Vec2(c.radii * 100.0f, 0.0f));
    expectNear(place(), finger + Vec2(c.slide * 100.0f, 0.0f), c.name);
  }
  // A diagonal pull slides along the pull's direction.
  background->setAnchoredPosition(finger);
  // The pull is 200 units long with direction (-0.6, -0.8). Taking off the threshold of 100 leaves
  // 100 units of slide, which gives (-60, -80).
  move(finger + Vec2(-120.0f, -160.0f));  // 2 radii out
  expectNear(place(), Vec2(-60.0f, -80.0f), "one radius of excess along the pull");
}

TEST_F(VariableJoystickTest, DynamicThresholdIsMeasuredInRadiiOfTheBackground) {
  joystick->moveThreshold = 2.0f;
  start(JoystickType::Dynamic);
  down(Vec2(0.0f));
  world.tick(kFrame);
  // 250 units less the threshold of 2 radii, or 200 units, leaves a slide of 50.
  move(Vec2(250.0f, 0.0f));
  expectNear(place(), Vec2(50.0f, 0.0f), "2.5 radii out against a threshold of 2");
}

// The threshold and the slide are in background radii whatever the handle range: the handle range only changes how
// far the handle travels.
TEST_F(VariableJoystickTest, DynamicThresholdAndSlideDoNotDependOnTheHandleRange) {
  // Doubling the range would shift the expected slides if the threshold were compared with a
  // range-scaled input. The 3-radii case must still slide by 300 - 100 = 200 units.
  joystick->setHandleRange(2.0f);
  start(JoystickType::Dynamic);
  down(Vec2(0.0f));
  world.tick(kFrame);
  struct Case {
    const char* name;
    float radii;
    float slide;  // in radii
  };
  const Case cases[] = {
      {"0.8 radii out: stays", 0.8f, 0.0f},
      {"1.5 radii out: slides 0.5 radii", 1.5f, 0.5f},
      {"3 radii out: slides 2 radii", 3.0f, 2.0f},
  };
  for (const Case& c : cases) {
    background->setAnchoredPosition(Vec2(0.0f));
    move(Vec2(c.radii * 100.0f, 0.0f));
    expectNear(place(), Vec2(c.slide * 100.0f, 0.0f), c.name);
  }
}

TEST_F(VariableJoystickTest, MoveThresholdStoresTheAbsoluteValue) {
  joystick->SetMoveThreshold(-2.0f);
  EXPECT_EQ(joystick->MoveThreshold(), 2.0f);
  joystick->SetMoveThreshold(0.5f);
  // Reads the public field directly, showing that the setter writes the same value that the getter
  // returns.
  EXPECT_EQ(joystick->moveThreshold, 0.5f);
}

TEST_F(VariableJoystickTest, EveryTouchDownOfAMovingModeLogsOnePosition) {
  start(JoystickType::Floating);
  for (int i = 0; i < 3; ++i) {
    down(Vec2(10.0f * static_cast<float>(i), 0.0f));
    world.tick(kFrame);
    up(Vec2(0.0f));
  }
  EXPECT_EQ(logs.countAt(log::Level::Info), 3);
  // The third touch is at x = 10 * 2 = 20, so this text can only come from the last touch-down.
  EXPECT_TRUE(logs.contains("(20.0")) << "the last position is written";
  joystick->SetMode(JoystickType::Dynamic);
  down(Vec2(0.0f));
  world.tick(kFrame);
  // The count runs on from the three floating touches, so 4 means the dynamic touch added exactly
  // one entry.
  EXPECT_EQ(logs.countAt(log::Level::Info), 4);
}

TEST_F(VariableJoystickTest, SwitchingBackToFixedReturnsToTheAuthoredPlace) {
  start(JoystickType::Floating);
  down(Vec2(200.0f, 300.0f));
  world.tick(kFrame);
  up(Vec2(200.0f, 300.0f));
  // Takes effect inside the call: the place and visibility are checked without another tick.
  joystick->SetMode(JoystickType::Fixed);
  EXPECT_EQ(joystick->joystickType, JoystickType::Fixed);
  expectNear(place(), kAuthoredPlace, "back at the authored place");
  EXPECT_TRUE(backgroundShown()) << "shown again, as the visible flag is set";
  joystick->SetMode(JoystickType::Dynamic);
  // The visible flag is still set here, yet the background hides: in the moving modes a touch
  // decides whether it shows, not the flag.
  EXPECT_FALSE(backgroundShown());
}

}  // namespace
