// PlayerController steering and CameraFollow: the creature walks the way the finger drags, at one speed.
#include <gtest/gtest.h>

#include "creature_fixture.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/prefs/preferences.hpp"
#include "game/creature/CameraFollow.hpp"
#include "game/creature/PlayerController.hpp"

namespace {

using creaturetest::CreatureTest;
using engine::Preferences;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kPress{540.0f, 960.0f};

// Frames of 0.02 s: the turn blend factor reaches 1, so the body faces the drag at once.
class Steering : public CreatureTest {
 protected:
  Steering() : CreatureTest(0.02f) {
    buildBody(Vec3(0.0f), false);
    activate();
    runFrames(1);  // the first frame: before-first-frame hooks
  }

  // Presses, then holds at press + offset for `frames` frames.
  void drag(Vec2 offset, int frames) {
    // The press gets a frame of its own, in which the finger has not moved and so nothing walks.
    // The move then takes effect from the first of the `frames` frames, so the walk lasts exactly
    // `frames` times 0.02 s.
    pointer.press(kPress);
    runFrames(1);
    pointer.dragTo(kPress + offset, 1);
    runFrames(frames);
  }
  Vec3 position() const { return body->transform().position(); }
  Vec3 forward() const { return body->transform().forward(); }
};

// A drag offset in screen pixels, y up, and the unit direction it must give: screen x becomes
// world x, screen y becomes world z.
struct DragCase {
  const char* name;
  Vec2 offset;
  Vec3 direction;
};

TEST_F(Steering, TheBodyFacesAndWalksTheDragDirectionOnTheGround) {
  const DragCase cases[] = {
      {"right", {100, 0}, {1, 0, 0}},
      {"up the screen", {0, 100}, {0, 0, 1}},
      {"straight down the screen", {0, -100}, {0, 0, -1}},
      {"down and left", {-30, -30}, {-0.70710678f, 0, -0.70710678f}},
  };
  controller->speed = 5.0f;
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 start = position();
    drag(c.offset, 10);
    const Vec3 moved = position() - start;
    // Ten frames of 0.02 s at speed 5 make 1 unit: the drag to the right moves x by 1, the
    // diagonal one moves x and z by -0.7071 each.
    EXPECT_NEAR(moved.x, c.direction.x * 5.0f * 0.2f, 1e-4f);
    EXPECT_EQ(moved.y, 0.0f);
    EXPECT_NEAR(moved.z, c.direction.z * 5.0f * 0.2f, 1e-4f);
    EXPECT_NEAR(forward().x, c.direction.x, 1e-5f);
    EXPECT_NEAR(forward().y, 0.0f, 1e-5f);
    EXPECT_NEAR(forward().z, c.direction.z, 1e-5f);
    EXPECT_TRUE(controller->isStarted);
    pointer.release(kPress + c.offset);
    runFrames(1);
  }
}

TEST_F(Steering, ShortAndLongDragsInOneDirectionWalkAtTheSameSpeed) {
  // (3, 4) is 5 pixels long and (300, 400) is 500, yet both point along (0.6, 0.8), so only a drag
  // reduced to its direction gives equal walks.
  drag({3, 4}, 20);
  const Vec3 shortWalk = position();
  pointer.release(kPress);
  runFrames(1);
  body->transform().setPosition(Vec3(0.0f));
  drag({300, 400}, 20);
  const Vec3 longWalk = position();
  EXPECT_NEAR(shortWalk.x, longWalk.x, 1e-5f);
  EXPECT_NEAR(shortWalk.z, longWalk.z, 1e-5f);
  EXPECT_NEAR(glm::length(longWalk), controller->speed * 20 * 0.02f, 1e-4f);
}

TEST_F(Steering, AFingerRestingOnTheScreenNeitherMovesNorStarts) {
  const engine::Quat facing = body->transform().rotation();
  pointer.press(kPress);
  runFrames(1);
  pointer.dragTo(kPress, 1);
  runFrames(30);
  EXPECT_EQ(position(), Vec3(0.0f));
  EXPECT_EQ(body->transform().rotation(), facing);
  EXPECT_FALSE(controller->isStarted);
}

TEST_F(Steering, TheDecayingDragAfterAReleaseDoesNotSteer) {
  drag({0, 100}, 1);
  // Compared exactly below, so neither the release frame nor the ten frames after it may add a
  // step.
  const Vec3 atRelease = position();
  pointer.release(kPress + Vec2(0, 100));
  runFrames(1);
  runFrames(10);
  EXPECT_GT(glm::length(InputManager::Instance()->Drag()), 0.0f);  // still decaying, yet ignored
  EXPECT_EQ(position(), atRelease);
}

TEST_F(Steering, AtSpeedZeroADragStillTurnsTheBodyButDoesNotMoveIt) {
  controller->speed = 0.0f;
  drag({-100, 0}, 5);
  EXPECT_EQ(position(), Vec3(0.0f));
  EXPECT_NEAR(forward().x, -1.0f, 1e-5f);
}

TEST_F(CreatureTest, AtSixtyFramesASecondTheTurnBlendsOverAFewFrames) {
  // Factor 50 / 60 per frame: most of the way after one frame, all of it only in the limit.
  buildBody(Vec3(0.0f), false);
  activate();
  runFrames(1);
  pointer.press(kPress);
  runFrames(1);
  pointer.dragTo(kPress + Vec2(100, 0), 1);
  runFrames(1);
  // The fixture's default frame is 1/64 s, so one step covers only part of the quarter turn from
  // +z to +x. More than 1 degree left shows that the body did not snap round, less than 45 that
  // over half the turn is done.
  const float firstFrame =
      engine::quaternion::angle(body->transform().rotation(), engine::quaternion::lookRotation(Vec3(1, 0, 0)));
  EXPECT_GT(firstFrame, 1.0f);
  EXPECT_LT(firstFrame, 45.0f);
  runFrames(10);
  EXPECT_LT(engine::quaternion::angle(body->transform().rotation(), engine::quaternion::lookRotation(Vec3(1, 0, 0))),
            0.01f);
}

TEST_F(CreatureTest, ThreeSpeedUpgradesFromFiveStoreFiveAndThreeQuartersForTheNextScene) {
  buildBody(Vec3(0.0f), false);
  controller->speed = 5.0f;
  activate();
  runFrames(1);
  EXPECT_FALSE(Preferences::hasKey("SpeedUpgrade"));
  EXPECT_EQ(controller->speed, 5.0f);  // nothing stored: the authored value stays
  // The three calls raise 5 to 5.75, 0.25 a call, in steps that a float holds exactly, hence the
  // plain equality checks.
  for (int i = 0; i < 3; ++i) controller->PlayerSpeed();
  EXPECT_EQ(controller->speed, 5.75f);
  EXPECT_EQ(Preferences::getFloat("SpeedUpgrade"), 5.75f);

  // The next level's controller starts from the stored speed whatever its authored value.
  world.reloadActiveScene();
  runFrames(1);
  // The fixture's body and controller pointers went with the old scene, so a new body is built and
  // read here. Its 9 is set before its first frame, in which the stored 5.75 replaces it.
  PlayerController& next = world.createObject("CharacterBody").addComponent<PlayerController>();
  next.speed = 9.0f;
  runFrames(1);
  EXPECT_EQ(next.speed, 5.75f);
  EXPECT_FALSE(next.isStarted);
}

class Following : public CreatureTest {
 protected:
  Following() {
    buildBody(Vec3(1, 0, 2), false);
    SceneObject& cameraObject = inactiveRoot("Camera", Vec3(0, 26, -20));
    cameraObject.transform().setRotation(engine::quaternion::fromEuler(52, 0, 0));
    camera = &cameraObject.addComponent<CameraFollow>();
    // The target has to be in place before activate(), since the camera measures its offset from
    // it when it starts.
    camera->target = &body->transform();
    activate();
    runFrames(1);
  }
  CameraFollow* camera = nullptr;
};

TEST_F(Following, TheCameraKeepsItsOffsetAndAngleWhereverTheBodyGoes) {
  // Camera (0, 26, -20) minus body (1, 0, 2).
  EXPECT_EQ(camera->offset, Vec3(-1, 26, -22));
  const engine::Quat angle = camera->transform().rotation();

  body->transform().setPosition(Vec3(30, 0, -7));  // moved by another part of the game
  runFrames(1);
  // (30, 0, -7) plus the offset, reached in a single frame: the follow has no smoothing.
  EXPECT_EQ(camera->transform().position(), Vec3(29, 26, -29));

  pointer.press(kPress);
  runFrames(1);
  pointer.dragTo(kPress + Vec2(0, 50), 1);
  runFrames(15);  // steered: the camera is placed after the body has moved in the same frame
  EXPECT_NEAR(glm::length(camera->transform().position() - (body->transform().position() + camera->offset)), 0.0f,
              1e-5f);
  // Shows that the body did walk; with a body standing still the offset check would pass too.
  EXPECT_GT(body->transform().position().z, -7.0f);
  EXPECT_EQ(camera->transform().rotation(), angle);
}

}  // namespace
