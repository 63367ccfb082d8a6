// Procedural legs: which legs LegsManager puts in use, how a leg lays out its line, and when its foot steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "creature_fixture.hpp"
#include "engine/math/quaternion.hpp"
#include "game/creature/LegsManager.hpp"

namespace {

using creaturetest::CreatureTest;
using engine::LineRenderer;
using engine::SceneObject;
using engine::Vec3;

// ---- Set-up ----

class LegSetUp : public CreatureTest {
 protected:
  // The legs parent and the body come first because buildLeg() dereferences both. Everything stays
  // inactive until activate(), so a test can still change the manager's fields after this call.
  void build(int legCount) {
    buildLegsParent();
    buildBody();
    for (int i = 0; i < legCount; ++i) {
      CharacterLegsScript& leg = buildLeg(Vec3(0.0f));
      // The leg is moved after its children exist, so the marker travels with it and stays 5 to
      // its right. Distinct x values keep one leg's marker from passing for another's.
      leg.transform().setPosition(Vec3(static_cast<float>(i), 0.5f, -1.0f));
    }
    manager = &inactiveRoot("LegsManager").addComponent<LegsManager>();
  }
  int legsInUse() const {
    return static_cast<int>(std::count_if(legs.begin(), legs.end(), [](auto* l) { return l->isActive; }));
  }
  const LineRenderer& line(int index) { return *leg(index).lineRend; }

  LegsManager* manager = nullptr;
};

struct LegCountCase {
  int legsInScene;
  int expectedInUse;
};

class LegCount : public LegSetUp, public ::testing::WithParamInterface<LegCountCase> {};

// The requested count must be at least 1 and below the number of legs found minus one. With the
// default 10, eleven legs fail because 10 is not below 10, and twelve pass because 10 is below 11.
// A failed check puts no leg in use rather than fewer.
TEST_P(LegCount, TenLegsAreUsedOnlyWhenAtLeastTwelveExist) {
  const LegCountCase c = GetParam();
  build(c.legsInScene);
  activate();
  runFrames(1);
  ASSERT_EQ(manager->allLegsObj.size(), static_cast<std::size_t>(c.legsInScene));
  EXPECT_EQ(legsInUse(), c.expectedInUse);
  for (int i = 0; i < c.legsInScene; ++i) {
    const bool inUse = i < c.expectedInUse;  // the first ones in search (creation) order
    EXPECT_EQ(leg(i).isActive, inUse) << "leg " << i;
    EXPECT_EQ(line(i).startWidth, inUse ? 0.18f : 0.0f) << "leg " << i;
    EXPECT_EQ(line(i).endWidth, inUse ? 0.5f : 0.0f) << "leg " << i;
    // The marker is built 5 to the right of its leg; a leg put in use pulls it onto itself.
    const Vec3 legAt = leg(i).transform().position();
    const Vec3 marker = leg(i).transform().child(0)->child(0)->position();
    EXPECT_EQ(marker, inUse ? legAt : legAt + Vec3(5, 0, 0)) << "leg " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(WithTheDefaultTen, LegCount,
                         ::testing::Values(LegCountCase{10, 0}, LegCountCase{11, 0}, LegCountCase{12, 10},
                                           LegCountCase{14, 10}),
                         [](const auto& param) { return std::to_string(param.param.legsInScene) + "Legs"; });

// SetUpLegs() adds its argument to activatedLegsNumber before testing the bound, which is why the
// stored count can run ahead of the legs really in use.
TEST_F(LegSetUp, AddingLegsRespectsTheBoundOfOneLessThanTheLegsFound) {
  build(13);
  activate();
  runFrames(1);
  EXPECT_EQ(legsInUse(), 10);
  manager->SetUpLegs(1);  // 11 < 13 - 1
  EXPECT_EQ(manager->activatedLegsNumber, 11);
  EXPECT_EQ(legsInUse(), 11);
  manager->SetUpLegs(1);  // 12 is not below 12: nothing changes, though the count is kept
  EXPECT_EQ(manager->activatedLegsNumber, 12);
  EXPECT_EQ(legsInUse(), 11);
  // Index 11 is the twelfth leg, the one the refused call would have switched on.
  EXPECT_EQ(line(11).startWidth, 0.0f);
}

TEST_F(LegSetUp, NoLegIsUsedWhenTheCountIsBelowOne) {
  build(12);
  // Set before activation, so the first set-up already sees it. Twelve legs satisfy the upper
  // bound, 0 being below 11, so only the lower bound can refuse here.
  manager->activatedLegsNumber = 0;
  activate();
  runFrames(1);
  EXPECT_EQ(legsInUse(), 0);
  EXPECT_EQ(line(0).startWidth, 0.0f);
}

TEST_F(LegSetUp, LegPointsLandOnTheCircleOfTheDesiredAreaAroundTheOrigin) {
  build(12);
  manager->desiredArea = 50.0f;
  std::vector<SceneObject*> points;
  for (int i = 0; i < 6; ++i) {
    // All six points start at one spot off the circle and above the ground, so both the radius and
    // the zero height must come from the manager.
    SceneObject& p = inactiveRoot("LegPoint", Vec3(40, 3, 40));
    p.setTag("LegPoint");
    points.push_back(&p);
  }
  activate();
  runFrames(1);
  // The area of a circle is pi * r * r, so an area of 50 gives a radius of about 3.99. Only the
  // distance is checked, not the angle of each point.
  const float radius = std::sqrt(50.0f / std::numbers::pi_v<float>);
  ASSERT_EQ(manager->legPoints.size(), 6u);
  for (SceneObject* p : points) {
    const Vec3 at = p->transform().position();
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_NEAR(std::hypot(at.x, at.z), radius, 1e-5f);
  }
}

// ---- The line ----

// The critically damped smoothing, written out independently of the runtime's helper.
Vec3 damp(Vec3 p, Vec3 goal, Vec3& v, float smoothTime, float dt) {
  // The floor keeps the division below finite when the smooth time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float w = 2.0f / smoothTime;
  const float x = w * dt;
  // A rational approximation of exp(-x), the decay over one frame.
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 change = p - goal;
  const Vec3 temp = (v + w * change) * dt;
  // temp must be taken from the old velocity first, since this line overwrites it.
  v = (v - w * temp) * k;
  Vec3 out = goal + (change + temp) * k;
  // A positive dot product means the result lies beyond the goal as seen from the start. It is
  // then pinned to the goal and the velocity cleared, so the next call does not carry it past
  // again.
  if (glm::dot(goal - p, out - goal) > 0.0f) {
    out = goal;
    v = Vec3(0.0f);
  }
  return out;
}

// One leg whose foot neither swings nor steps, so that what moves in the line comes from the
// layout alone. build() leaves the creature inactive, which lets each test set smoothing and
// spacing before the first frame.
class LegLine : public CreatureTest {
 protected:
  CharacterLegsScript& build(int points, const Vec3& footAt = Vec3(0, 0, 3)) {
    buildLegsParent();
    buildBody();
    CharacterLegsScript& built = buildLeg(footAt, points);
    built.wiggleMagnitude = 0.0f;                // the foot's right axis stays world +X
    built.minRandom = built.maxRandom = 100.0f;  // no steps
    return built;
  }
  const std::vector<Vec3>& drawn() { return leg(0).lineRend->positions; }
};

TEST_F(LegLine, OnTheFirstFrameInnerPointsLeaveTheOriginThroughTheSmoothing) {
  CharacterLegsScript& l = build(5);
  l.smoothSpeed = 0.05f;
  l.trailSpeed = 10.0f;
  l.targetDist = 0.5f;
  activate();
  runFrames(1);

  const Vec3 footAt(0, 0, 3);
  const Vec3 spacing(0.5f, 0, 0);
  std::vector<Vec3> expected(5, Vec3(0.0f));
  std::vector<Vec3> velocity(5, Vec3(0.0f));
  expected[0] = footAt;
  // Each point chases its predecessor's position of this same frame, already smoothed, so the lag
  // adds up along the line and the order of the loop matters. The smooth time grows by i /
  // trailSpeed: 0.15 for point 1, 0.25 for point 2.
  for (int i = 1; i < 5; ++i) {
    expected[i] = damp(Vec3(0.0f), expected[i - 1] + spacing, velocity[i], 0.05f + i / 10.0f, frameTime());
  }
  // The last point is smoothed by the loop and then replaced, because the line's end is pinned to
  // the root.
  expected[4] = Vec3(0.0f);  // the root, on the body at the origin
  ASSERT_EQ(drawn().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(glm::length(drawn()[i] - expected[i]), 0.0f, 1e-5f) << "point " << i;
  }
  // Still far from their places, and the farther from the foot the farther behind.
  EXPECT_LT(glm::length(drawn()[1]), glm::length(footAt + spacing));
  EXPECT_GT(glm::length(drawn()[1] - (footAt + spacing)) / glm::length(footAt + spacing), 0.1f);
  // One velocity per point has to persist between frames for the smoothing to continue.
  EXPECT_EQ(l.segementV.size(), 5u);
}

TEST_F(LegLine, InnerPointsSettleAlongTheFootsRightAxisAndTheEndsAreExact) {
  CharacterLegsScript& l = build(6);
  l.targetDist = 0.25f;
  activate();
  runFrames(256);  // 4 s
  // Stops before index 5, which is the root end. Point 4 settles at x 0.25 * 4 = 1. The tolerance
  // is needed because smoothing only approaches its goal, while the two ends below are compared
  // exactly.
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(glm::length(drawn()[i] - Vec3(0.25f * i, 0, 3)), 0.0f, 1e-3f) << "point " << i;
  }
  EXPECT_EQ(drawn()[0], Vec3(0, 0, 3));
  EXPECT_EQ(drawn()[5], body->transform().position());
}

TEST_F(LegLine, WithTwoPointsTheLineIsJustFootAndRoot) {
  build(2);
  activate();
  for (int frame = 0; frame < 5; ++frame) {
    // Moving the body before each frame shows that the root end is read anew and does not trail
    // behind.
    body->transform().translate(Vec3(0.3f, 0, 0), true);
    runFrames(1);
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(drawn()[0], Vec3(0, 0, 3));
    EXPECT_EQ(drawn()[1], body->transform().position());
  }
}

TEST_F(LegLine, TheWiggleSwingsTheFootAboutItsLocalZWithGameTime) {
  CharacterLegsScript& l = build(4);
  activate();
  l.wiggleMagnitude = 30.0f;
  l.wiggleSpeed = 2.0f;
  for (int frame = 0; frame < 40; ++frame) {
    runFrames(1);
    // now() is read after the tick, so it is the game time the leg used in that frame. The angle
    // swings between -30 and 30 degrees.
    const float degrees = 30.0f * std::sin(static_cast<float>(now()) * 2.0f);
    const Vec3 right = foot(0).right();
    EXPECT_NEAR(right.x, std::cos(glm::radians(degrees)), 1e-5f);
    EXPECT_NEAR(right.y, std::sin(glm::radians(degrees)), 1e-5f);
  }
}

// ---- Steps ----

class Stepping : public CreatureTest {
 protected:
  // Frames of 0.05 s make the timetable countable: a step's move of 0.1 s is two frames and the
  // 0.2 s pause between steps is four.
  Stepping() : CreatureTest(0.05f) {
    buildLegsParent();
    buildBody();
    CharacterLegsScript& built = buildLeg(Vec3(0.0f), 8);
    // Keeps the leg still during the set-up frame, which also has to pass so that the step anchor
    // exists.
    built.minRandom = built.maxRandom = 100.0f;  // each test sets its own threshold
    activate();
    runFrames(1);
  }
  // The leg's threshold lies between these two values, so making them equal fixes it.
  void threshold(float distance) { leg(0).minRandom = leg(0).maxRandom = distance; }
};

TEST_F(Stepping, EachLegGetsAGroundAnchorNearTheOriginThatRidesWithTheBody) {
  SceneObject& anchor = *leg(0).posToFollow;
  // Anchors go under the body's first child, so buildBody() must add that child before any other.
  EXPECT_EQ(anchor.transform().parent(), body->transform().child(0));
  EXPECT_EQ(anchor.transform().position().y, 0.0f);
  EXPECT_LE(glm::length(anchor.transform().position()), 2.0f);
  const Vec3 before = anchor.transform().position();
  body->transform().translate(Vec3(4, 0, 1), true);
  EXPECT_NEAR(glm::length(anchor.transform().position() - (before + Vec3(4, 0, 1))), 0.0f, 1e-5f);
}

TEST_F(Stepping, AFootExactlyAtTheThresholdStaysAndOneBeyondItStepsOntoTheAnchorsGroundPoint) {
  placeAnchor(0, Vec3(3, 0, 4));  // 5 from the foot
  // 3, 4 and 5 form a right triangle, so the distance equals the threshold exactly, and the
  // comparison must be strict for the foot to stay.
  threshold(5.0f);
  runFrames(10);
  EXPECT_TRUE(leg(0).canMoveLeg);
  EXPECT_EQ(foot(0).position(), Vec3(0.0f));

  // The distance is now the square root of 29, about 5.39. The foot still has to land at height 0,
  // not at the anchor's 2.
  placeAnchor(0, Vec3(3, 2, 4));  // now farther, and above the ground
  runFrames(1);
  EXPECT_FALSE(leg(0).canMoveLeg);
  runFrames(2);  // the move takes 0.1 s
  EXPECT_EQ(foot(0).position(), Vec3(3, 0, 4));
}

TEST_F(Stepping, ALegStepsAtMostOnceEveryFifthOfASecond) {
  threshold(0.5f);
  placeAnchor(0, Vec3(2, 0, 0));
  runFrames(1);
  ASSERT_FALSE(leg(0).canMoveLeg);
  const double started = now();
  // Moving the anchor in mid-step checks two things: no second step starts early, and the running
  // one keeps the target it began with.
  placeAnchor(0, Vec3(-2, 0, 0));  // far again at once
  int frames = 0;
  while (!leg(0).canMoveLeg) {
    runFrames(1);
    ++frames;
  }
  EXPECT_NEAR(now() - started, 0.2, 1e-6);
  EXPECT_EQ(foot(0).position(), Vec3(2, 0, 0));  // the first step ended where it aimed
  runFrames(1);
  EXPECT_FALSE(leg(0).canMoveLeg);  // the next step begins on the following frame
}

TEST_F(Stepping, AThrowHoldsStepsForATenthOfASecondWhileTheFootTravelsForASecond) {
  threshold(0.5f);
  placeAnchor(0, Vec3(0, 0, -3));
  SceneObject& target = inactiveRoot("Target", Vec3(0, 0, 10));
  activate();
  // isThrowing is already set before any frame runs, so the routine's first part executes inside
  // startRoutine().
  attack->startRoutine(leg(0).LegThrow(&target.transform()));
  EXPECT_TRUE(leg(0).isThrowing);
  runFrames(1);
  EXPECT_TRUE(leg(0).isThrowing);
  EXPECT_TRUE(leg(0).canMoveLeg);  // far from its anchor, yet no step
  // The second frame completes the 0.1 s hold.
  runFrames(1);
  EXPECT_FALSE(leg(0).isThrowing);
  EXPECT_TRUE(leg(0).canMoveLeg);
  // The foot is far beyond 0.5 from its anchor, so without this the next frame would begin a step
  // and pull it off the throw.
  threshold(100.0f);
  // With the two frames above this makes 21, or 1.05 s, just past the one second of travel.
  runFrames(19);
  EXPECT_NEAR(glm::length(foot(0).position() - Vec3(0, 0, 10)), 0.0f, 1e-5f);
}

}  // namespace
