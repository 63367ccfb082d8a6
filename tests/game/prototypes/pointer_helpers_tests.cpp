/*
 * Tests the scripts that tie objects to a pointer: a draggable card, a follower in the 3D world, a
 * tilting cursor and a chest opened by a tap. Pointer and key helpers only queue events; frame()
 * delivers them to the input and the UI and then ticks the world, so an expectation on their
 * effect comes after a frame(). The fixtures build their objects inactive, configure them and
 * activate them last. Screen positions are in pixels with y upwards, on a screen of 1080 x 1920.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/math/quaternion.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/physics_service.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/ui/button.hpp"
#include "game/prototypes/ChestSelect.hpp"
#include "game/prototypes/CursorMove.hpp"
#include "game/prototypes/DragAndDrop.hpp"
#include "game/prototypes/MoveWithMouse.hpp"
#include "pointer_fixture.hpp"

using namespace widgettest;

namespace {

// Checks each axis on its own, so a failure names the component that is off, and adds the caller's
// label.
void expectNear(Vec3 actual, Vec3 expected, const std::string& what, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class DragAndDropTest : public PointerTest {
 protected:
  // A 300 x 200 card at the canvas centre (screen (540, 960)) that drags itself.
  DragAndDropTest() {
    SceneObject& object = element("Card", nullptr, Vec2(0.0f), Vec2(300.0f, 200.0f), false);
    object.addComponent<Image>();
    drag = &object.addComponent<DragAndDrop>();
    drag->dragTarget = &object.transform();
    // Both callbacks append to one string, so a test checks their number and their order at once:
    // "down up " stands for exactly one complete drag.
    drag->OnDragDown.add(this, [this] { calls += "down "; });
    drag->OnDragUp.add(this, [this] { calls += "up "; });
    object.setActive(true);
    // One frame without events, so that the card is active and has been through a tick before a
    // test presses on it.
    frame();
  }
  Vec2 card() const { return Vec2(drag->transform().position()); }

  DragAndDrop* drag = nullptr;
  std::string calls;
};

TEST_F(DragAndDropTest, ACardGrabbedOffCentreKeepsItsOffsetForTheWholeDrag) {
  const Vec2 grab(600.0f, 900.0f);  // 60 right of and 60 below the centre
  pressAt(grab);
  frame();
  EXPECT_TRUE(drag->m_bIsDraging);
  // The offset is the pointer minus the card's centre: (600, 900) - (540, 960) = (60, -60). During
  // the drag the card is placed at the pointer minus this offset, so (650, 1000) puts its centre
  // at (590, 1060).
  EXPECT_EQ(drag->m_v2Offset, Vec2(60.0f, -60.0f));
  EXPECT_EQ(calls, "down ");
  const Vec2 path[] = {{650.0f, 1000.0f}, {300.0f, 1400.0f}, {120.0f, 200.0f}};
  for (const Vec2& p : path) {
    moveTo(p);
    frame();
    EXPECT_EQ(card(), p - Vec2(60.0f, -60.0f)) << "the grab point stays under the pointer";
    EXPECT_EQ(drag->transform().position().z, 0.0f);
  }
  releaseAt(path[2]);
  frame();
  EXPECT_FALSE(drag->m_bIsDraging);
  EXPECT_EQ(calls, "down up ");
  // The pointer goes on moving after the release; the card has to ignore it.
  moveTo(Vec2(700.0f, 700.0f));
  frame();
  EXPECT_EQ(card(), path[2] - Vec2(60.0f, -60.0f)) << "released, the card stays";
}

TEST_F(DragAndDropTest, AForcedDragWithAZeroOffsetSnapsTheCardToThePointer) {
  moveTo(Vec2(100.0f, 300.0f));  // a hovering pointer, nowhere near the card
  frame();
  // Called directly, outside a frame: the event fires at once, as the next check shows, but the
  // card moves only with the following frame. The zero offset then puts its centre exactly on the
  // pointer.
  drag->OnForcePointerDown(Vec3(0.0f));
  EXPECT_EQ(calls, "down ");
  frame();
  EXPECT_EQ(card(), Vec2(100.0f, 300.0f));
  drag->OnForcePointerUp();
  EXPECT_FALSE(drag->m_bIsDraging);
  EXPECT_EQ(calls, "down up ");
}

TEST_F(DragAndDropTest, ADragFollowsTheFingerThatBeganItWhateverTheOtherFingersDo) {
  constexpr int kThumb = 1, kFinger = 2, kThird = 3;
  pressAt(Vec2(100.0f, 100.0f), kThumb);  // the primary pointer, held away from the card
  frame();
  const Vec2 grab(600.0f, 900.0f);
  pressAt(grab, kFinger);
  frame();
  ASSERT_TRUE(drag->m_bIsDraging);
  const Vec2 offset(60.0f, -60.0f);
  EXPECT_EQ(drag->m_v2Offset, offset);
  EXPECT_EQ(card(), Vec2(540.0f, 960.0f)) << "grabbing does not move the card";

  // One stage of a single continuous drag. events only queues input; the loop's frame() delivers
  // it. finger is where the dragging finger is expected, which for events of the other fingers is
  // the place it already had.
  struct Step {
    const char* what;
    std::function<void()> events;
    Vec2 finger;  // where the dragging finger is after the step
  };
  Vec2 at = grab;
  // The order matters, as each step starts where the one before ended. The third finger lands at
  // (560, 1000) while the card is centred at (590, 1060), so it really hits the card and could
  // take the drag over. Lifting it, or the thumb, must not end the drag.
  const Step steps[] = {
      {"the finger moves", [&] { moveTo(Vec2(650.0f, 1000.0f), kFinger); }, {650.0f, 1000.0f}},
      {"the thumb moves too", [&] { moveTo(Vec2(900.0f, 300.0f), kThumb); }, {650.0f, 1000.0f}},
      {"a third finger lands on the card", [&] { pressAt(Vec2(560.0f, 1000.0f), kThird); }, {650.0f, 1000.0f}},
      {"the finger moves again", [&] { moveTo(Vec2(300.0f, 1400.0f), kFinger); }, {300.0f, 1400.0f}},
      {"the third finger lifts", [&] { releaseAt(Vec2(560.0f, 1000.0f), kThird); }, {300.0f, 1400.0f}},
      {"the thumb lifts", [&] { releaseAt(Vec2(900.0f, 300.0f), kThumb); }, {300.0f, 1400.0f}},
  };
  for (const Step& step : steps) {
    step.events();
    frame();
    at = step.finger;
    EXPECT_TRUE(drag->m_bIsDraging) << step.what;
    EXPECT_EQ(drag->m_v2Offset, offset) << step.what;
    EXPECT_EQ(card(), at - offset) << step.what;
  }
  // Still a single "down ": the third finger's press on the card did not begin a second drag.
  EXPECT_EQ(calls, "down ");
  releaseAt(at, kFinger);
  frame();
  EXPECT_FALSE(drag->m_bIsDraging);
  EXPECT_EQ(calls, "down up ");
}

TEST_F(DragAndDropTest, WhenTheDraggingFingerVanishesTheCardStaysInsteadOfJumpingToAnotherPointer) {
  pressAt(Vec2(600.0f, 900.0f), 2);
  frame();
  moveTo(Vec2(650.0f, 1000.0f), 2);
  frame();
  const Vec2 left = card();
  input.releaseAll();            // the system took every touch away; the element never heard the finger lift
  moveTo(Vec2(100.0f, 100.0f));  // a mouse hovering elsewhere
  frame();
  // A second frame catches a jump that would come only one frame after the touches are gone.
  frame();
  EXPECT_EQ(card(), left);
}

TEST_F(DragAndDropTest, AMissingTargetIsLoggedOnceAndNothingMoves) {
  // Two complete drags without a target, so a message written once per press or per frame would be
  // counted more than once.
  drag->dragTarget = nullptr;
  for (int i = 0; i < 2; ++i) {
    pressAt(Vec2(540.0f, 960.0f));
    frame();
    moveTo(Vec2(600.0f, 960.0f));
    frame();
    releaseAt(Vec2(600.0f, 960.0f));
    frame();
  }
  EXPECT_EQ(logs.countAt(log::Level::Error), 1);
  EXPECT_TRUE(logs.contains("DragAndDrop 'Card' has no drag target"));
  EXPECT_EQ(card(), Vec2(540.0f, 960.0f));
}

class MoveWithMouseTest : public PointerTest {
 protected:
  // A camera 10 m behind the plane z = 0, looking along +Z; a follower on that plane.
  MoveWithMouseTest() {
    SceneObject& cameraObject = world.createObject("Camera");
    cameraObject.transform().setPosition(Vec3(0.0f, 0.0f, -10.0f));
    camera = &cameraObject.addComponent<Camera>();
    // Left inactive so that a test can still set its fields; start() activates it.
    SceneObject& object = world.createObjectInScene(*world.activeScene(), "Follower", false);
    follower = &object.addComponent<MoveWithMouse>();
    follower->cameraRef = camera;
    // The share of the way covered in a frame is speed * time: 100 * 0.02 = 2, which is more than
    // the whole way and so a jump to the pointer.
    follower->speedMove = 100.0f;
    marker = &world.createObject("Marker");
  }
  // Replaces the first frame(): the pointer event is delivered, then the follower is activated,
  // then the world ticks. In this order the follower finds a real pointer position when it starts,
  // and not the input's initial one.
  void start(Vec2 pointer) {
    moveTo(pointer);
    input.beginFrame(0.02f);
    for (const auto& event : pending) event();
    pending.clear();
    follower->sceneObject().setActive(true);
    world.tick(0.02);
  }
  // The expected world point under a pixel. The camera stands at z = -10, so the plane at z lies z
  // + 10 in front of it: depth 10 for z = 0, depth 15 for z = 5.
  Vec3 under(Vec2 pointer, float z = 0.0f) const {
    return camera->screenToWorldPoint(Vec3(pointer, z + 10.0f), Vec2(kScreenWidth, kScreenHeight));
  }

  Camera* camera = nullptr;
  MoveWithMouse* follower = nullptr;
  SceneObject* marker = nullptr;
};

TEST_F(MoveWithMouseTest, AFastFollowerJumpsToThePointersWorldPointEveryFrame) {
  follower->offset = Vec3(0.0f, 1.0f, 0.0f);
  start(Vec2(700.0f, 1200.0f));
  expectNear(follower->transform().position(), under(Vec2(700.0f, 1200.0f)) + follower->offset, "first frame");
  for (const Vec2& p : {Vec2(100.0f, 300.0f), Vec2(1000.0f, 1800.0f)}) {
    moveTo(p);
    frame(0.02);
    expectNear(follower->transform().position(), under(p) + follower->offset, "speed 100 at 0.02 s: a jump");
    EXPECT_TRUE(follower->isInScreenLimit);
  }
}

TEST_F(MoveWithMouseTest, ASlowFollowerGlidesPartOfTheWay) {
  follower->speedMove = 10.0f;   // factor 0.2 at 0.02 s
  follower->screenLimit = 1.0f;  // nothing is above the limit: only the glide before the first frame moves
  start(Vec2(540.0f, 1500.0f));
  // The follower starts at the origin, so a glide with factor 10 * 0.02 = 0.2 ends at one fifth of
  // the target point.
  expectNear(follower->transform().position(), under(Vec2(540.0f, 1500.0f)) * 0.2f,
             "the first glide heads for the live pointer, not for the screen's corner");
  const Vec3 before = follower->transform().position();
  moveTo(Vec2(900.0f, 1900.0f));
  frame(0.02);
  expectNear(follower->transform().position(), before, "below the limit it stays");
  EXPECT_FALSE(follower->isInScreenLimit);
}

TEST_F(MoveWithMouseTest, BelowTheScreenLimitTheFollowerStaysAndItsMarkerHides) {
  // The limit is a share of the screen's height, 0.25 * 1920 = 480 pixels from the bottom. Below,
  // a pointer at y = 400 is under it and hides the marker, and one at y = 500 is above it and
  // shows it again.
  follower->screenLimit = 0.25f;  // 480 pixels
  follower->hideIfOffLimit = true;
  follower->objectToHide = marker;
  start(Vec2(540.0f, 960.0f));
  EXPECT_TRUE(marker->activeSelf());
  const Vec3 place = follower->transform().position();
  moveTo(Vec2(200.0f, 400.0f));
  frame(0.02);
  EXPECT_FALSE(marker->activeSelf());
  expectNear(follower->transform().position(), place, "it does not follow below the limit");
  moveTo(Vec2(200.0f, 500.0f));
  frame(0.02);
  EXPECT_TRUE(marker->activeSelf());
  expectNear(follower->transform().position(), under(Vec2(200.0f, 500.0f)), "back above it, it follows again");
}

TEST_F(MoveWithMouseTest, TheDepthFollowsTheObjectUnlessOverriddenAndInstantMoveJumps) {
  follower->transform().setPosition(Vec3(0.0f, 0.0f, 5.0f));
  follower->speedMove = 0.0f;  // only InstantMove moves it
  start(Vec2(540.0f, 960.0f));
  frame(0.02);
  // With overrideZ off the field is filled from the object's position; with it on, further down,
  // the authored 20 stays and decides the plane.
  EXPECT_EQ(follower->overrideZValue, 5.0f) << "the object's own depth";
  moveTo(Vec2(300.0f, 700.0f));
  frame(0.02);
  follower->InstantMove();
  expectNear(follower->transform().position(), under(Vec2(300.0f, 700.0f), 5.0f), "instant move, plane z = 5");

  follower->overrideZ = true;
  follower->overrideZValue = 20.0f;
  frame(0.02);
  EXPECT_EQ(follower->overrideZValue, 20.0f) << "an authored depth is kept";
  follower->InstantMove();
  EXPECT_NEAR(follower->transform().position().z, 20.0f, 1e-3f);
}

TEST_F(MoveWithMouseTest, TheDepthRayHitsOnlyTheTargetsLayer) {
  world.service<PhysicsService>();  // the depth ray needs the world's physics
  // Walls facing the camera, 1 thick, so the front face lies half a unit before the given z. They
  // are 100 units wide and high, so the ray through the screen's centre meets both.
  const auto wall = [&](const char* name, float z, int layer) -> SceneObject& {
    SceneObject& object = world.createObject(name);
    object.transform().setPosition(Vec3(0.0f, 0.0f, z));
    object.setLayer(layer);
    object.addComponent<BoxCollider>().size = Vec3(100.0f, 100.0f, 1.0f);
    return object;
  };
  // Stands in front of the target wall on another layer. A ray that ignored layers would stop
  // here, at z = 2.5.
  wall("Near wall", 3.0f, 0);
  SceneObject& target = wall("Target wall", 12.0f, 8);
  follower->overrideTargetZ = true;
  follower->overrideTargetZValue = &target.transform();
  start(Vec2(540.0f, 960.0f));
  frame(0.02);
  EXPECT_NEAR(follower->overrideZValue, 11.5f, 1e-3f) << "the front face of the target's layer, not the near wall";
  // The pointer is at the screen's centre, straight ahead of the camera, so x and y stay 0 at any
  // depth.
  expectNear(follower->transform().position(), Vec3(0.0f, 0.0f, 11.5f), "it moves in that plane");
}

TEST_F(MoveWithMouseTest, AMissingCameraIsLoggedOnceAndNothingMoves) {
  follower->cameraRef = nullptr;
  follower->transform().setPosition(Vec3(1.0f, 2.0f, 3.0f));
  start(Vec2(540.0f, 960.0f));
  frame(0.02);
  // The third chance to report, after the first tick and the second frame; all three together may
  // log one error.
  follower->InstantMove();
  EXPECT_EQ(logs.countAt(log::Level::Error), 1);
  EXPECT_TRUE(logs.contains("MoveWithMouse 'Follower' has no camera"));
  expectNear(follower->transform().position(), Vec3(1.0f, 2.0f, 3.0f), "unmoved");
}

TEST_F(MoveWithMouseTest, AnOrthographicCameraMapsThePointerWithoutPerspective) {
  camera->orthographic = true;
  camera->orthographicSize = 8.0f;
  start(Vec2(1080.0f, 1920.0f));  // the top-right corner
  // orthographicSize is half the view's height, and the half width follows from the aspect ratio:
  // 8 * 1080 / 1920 = 4.5. The top-right corner is therefore (4.5, 8), whatever the depth.
  expectNear(follower->transform().position(), Vec3(8.0f * 1080.0f / 1920.0f, 8.0f, 0.0f), "the view's corner");
}

class CursorTest : public PointerTest {
 protected:
  CursorMove& makeCursor(std::vector<Color> colours) {
    SceneObject& object = element("Cursor", nullptr, Vec2(0.0f), Vec2(64.0f), false);
    // The cursor's image lies under the pointer, so it is kept out of hit tests and does not take
    // events meant for elements beneath it.
    object.addComponent<Image>().setRaycastTarget(false);
    CursorMove& cursor = object.addComponent<CursorMove>();
    cursor.x = 10.0f;
    cursor.y = 20.0f;
    cursor.c = std::move(colours);
    object.setActive(true);
    return cursor;
  }
  static float tilt(const CursorMove& cursor) { return cursor.transform().eulerAngles().z; }
  static Color colour(const CursorMove& cursor) { return cursor.sceneObject().getComponent<Image>()->color(); }
};

TEST_F(CursorTest, TheCursorFollowsTiltsWhilePressedAndChangesColourWithSpace) {
  CursorMove& cursor = makeCursor({Color::white(), Color::red()});
  moveTo(Vec2(300.0f, 400.0f));
  frame();
  // The cursor keeps a fixed distance from the pointer, 10 to the right and 20 down: (300, 400)
  // becomes (310, 380).
  EXPECT_EQ(Vec2(cursor.transform().position()), Vec2(310.0f, 380.0f));
  EXPECT_NEAR(tilt(cursor), 0.0f, 1e-3f);
  EXPECT_EQ(colour(cursor), Color::white());
  // The press and Space arrive in the same frame, so the tilt of 40 degrees and the second colour
  // show together; releasing both undoes both in one frame.
  pressAt(Vec2(320.0f, 420.0f));
  key(Key::Space, true);
  frame();
  EXPECT_EQ(Vec2(cursor.transform().position()), Vec2(330.0f, 400.0f));
  EXPECT_NEAR(tilt(cursor), 40.0f, 1e-3f);
  EXPECT_EQ(colour(cursor), Color::red());
  releaseAt(Vec2(320.0f, 420.0f));
  key(Key::Space, false);
  frame();
  EXPECT_NEAR(tilt(cursor), 0.0f, 1e-3f);
  EXPECT_EQ(colour(cursor), Color::white());
}

TEST_F(CursorTest, TooFewColoursAreWarnedAboutOnceAndTheCursorStillMoves) {
  struct Case {
    std::vector<Color> colours;
    const char* warning;
    Color whileSpaceHeld, afterwards;  // the image's colour
  };
  // With one colour, that colour is used whether Space is held or not. With none, the image has to
  // stay blue, the colour given to it below, which appears in neither list.
  const Case cases[] = {
      {{Color::green()},
       "CursorMove 'Cursor': needs two colours in c (has 1); entry 0 serves for both",
       Color::green(),
       Color::green()},
      {{},
       "CursorMove 'Cursor': needs two colours in c (has 0); the cursor keeps its colour",
       Color::blue(),
       Color::blue()},
  };
  for (const Case& c : cases) {
    CursorMove& cursor = makeCursor(c.colours);
    cursor.sceneObject().getComponent<Image>()->setColor(Color::blue());
    // Cleared after the cursor is set up, so the one warning counted below has to come from the
    // three frames that follow.
    logs.clear();
    for (int i = 0; i < 3; ++i) {
      moveTo(Vec2(100.0f * static_cast<float>(i), 500.0f));
      // Space is down only in the middle frame. The last frame has the pointer at (200, 500), so
      // the cursor ends at (210, 480) in spite of the warning.
      key(Key::Space, i == 1);
      frame();
      if (i == 1) {
        EXPECT_EQ(colour(cursor), c.whileSpaceHeld) << c.warning;
      }
    }
    EXPECT_EQ(logs.countAt(log::Level::Warning), 1) << c.warning;
    EXPECT_TRUE(logs.contains(c.warning)) << c.warning;
    EXPECT_EQ(colour(cursor), c.afterwards) << c.warning;
    EXPECT_EQ(Vec2(cursor.transform().position()), Vec2(210.0f, 480.0f)) << c.warning;
    // Removed before the next case, so that its frames do not run with two cursors.
    world.destroyNow(&cursor.sceneObject());
  }
}

TEST_F(PointerTest, ATapOnTheChestOpensIt) {
  SceneObject& chest = element("Chest", nullptr, Vec2(0.0f), Vec2(200.0f), false);
  Image& closed = chest.addComponent<Image>();
  // The open chest and the particles are left inactive, so finding them active at the end shows
  // that the tap switched them on.
  SceneObject& open = element("Open", nullptr, Vec2(0.0f), Vec2(200.0f), false);
  SceneObject& particles = element("Particles", nullptr, Vec2(0.0f), Vec2(50.0f), false);
  ChestSelect& select = chest.addComponent<ChestSelect>();
  select.open = &open;
  select.parti = &particles;
  Button& button = chest.addComponent<Button>();
  // The listener is given as a component and a method name and not as a lambda, so the test also
  // covers finding the method by its name.
  button.onClick().addPersistentListener(PersistentCall{Ref<Component>(&select), "Chest"});
  chest.setActive(true);
  // A tap takes two frames: the press in one and the release at the same place in the next.
  pressAt(Vec2(540.0f, 960.0f));
  frame();
  releaseAt(Vec2(540.0f, 960.0f));
  frame();
  EXPECT_FALSE(closed.enabled()) << "the closed chest's image is hidden";
  EXPECT_TRUE(open.activeSelf());
  EXPECT_TRUE(particles.activeSelf());
  EXPECT_EQ(logs.countAt(log::Level::Error), 0);
}

}  // namespace
