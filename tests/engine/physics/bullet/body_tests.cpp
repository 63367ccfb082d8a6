/*
 * Drives PhysicsWorld through its public calls and checks what bodies do: settling, switching
 * between kinematic and dynamic, forces, gravity, handle lifetime, refused descriptions and
 * contact counts. Each test builds its own world, so nothing carries over between tests. The usual
 * path is to create bodies, queue a target or force, step at a fixed rate, then read the pose or
 * velocity back through the handle. Targets and forces go in before the step that uses them.
 * Descriptions name only the fields that matter to the test, so the expected figures also rest on
 * the defaults of BodyDesc.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/bullet/physics_world.hpp"

namespace engine::physics {
namespace {

// Fifty steps make one simulated second. Step counts and expected distances in the tests are
// worked out from this value, so changing it means recalculating them.
constexpr float kDt = 0.02f;

void run(PhysicsWorld& world, int steps) {
  for (int i = 0; i < steps; ++i) world.step(kDt);
}

// A static floor whose top is at y = 0.
BodyHandle addFloor(PhysicsWorld& world, float halfSize = 50.0f) {
  // Mass 0 makes the body static. The centre sits one half-thickness below zero, which brings the
  // top face to -0.5 + 0.5 = 0.
  return world.createBody({.shape = Shape::box({halfSize, 0.5f, halfSize}), .mass = 0.0f, .position = {0, -0.5f, 0}});
}

TEST(PhysicsBody, BoxThrownIntoAWalledAreaComesToRestInsideIt) {
  PhysicsWorld world;
  // The floor ends at 5 m, exactly where the inner wall faces stand (5.25 - 0.25).
  addFloor(world, 5.0f);
  // Walls 4 m high around a 10 x 10 m area.
  world.createBody({.shape = Shape::box({0.25f, 2, 5.5f}), .mass = 0, .position = {5.25f, 2, 0}});
  world.createBody({.shape = Shape::box({0.25f, 2, 5.5f}), .mass = 0, .position = {-5.25f, 2, 0}});
  // These two walls reach 5.5 m to each side, as far as the outer faces of the other pair, so the
  // corners are closed.
  world.createBody({.shape = Shape::box({5.5f, 2, 0.25f}), .mass = 0, .position = {0, 2, 5.25f}});
  world.createBody({.shape = Shape::box({5.5f, 2, 0.25f}), .mass = 0, .position = {0, 2, -5.25f}});
  const BodyHandle box = world.createBody({.shape = Shape::box({0.5f, 0.5f, 0.5f}),
                                           .restitution = 0.3f,
                                           .position = {0, 2.5f, 0},
                                           .rotation = quaternion::fromEuler(20, 30, 10)});
  // Hard enough to bounce off two walls before settling.
  world.setLinearVelocity(box, {12, 0, 7});
  world.setAngularVelocity(box, {90, 0, 45});

  bool touchedWall = false;
  for (int i = 0; i < 600; ++i) {
    world.step(kDt);
    const Vec3 p = world.position(box);
    // Latched, because the box comes to rest away from the wall it hit. At 4.3 the centre is 0.7 m
    // from the wall face: a box lying flat against it would be at 4.5, one meeting it edge first a
    // little further off.
    touchedWall = touchedWall || std::fabs(p.x) > 4.3f || std::fabs(p.z) > 4.3f;
    // A centre past 5 would be inside or through a wall. Asserting on every step catches a box
    // that leaves and comes back, and names the first bad step.
    ASSERT_LT(std::fabs(p.x), 5.0f) << "step " << i;
    ASSERT_LT(std::fabs(p.z), 5.0f) << "step " << i;
    ASSERT_GT(p.y, 0.0f) << "step " << i;
  }
  EXPECT_TRUE(touchedWall);
  const Vec3 rest = world.position(box);
  EXPECT_NEAR(rest.y, 0.5f, 0.05f);  // Lying on a face.
  EXPECT_LT(glm::length(world.linearVelocity(box)), 0.05f);
  EXPECT_TRUE(world.isSleeping(box));
}

TEST(PhysicsBody, KinematicTurnedDynamicKeepsItsLatestPoseThenFalls) {
  PhysicsWorld world;
  const BodyHandle body = world.createBody({.kinematic = true, .position = {0, 5, 0}});
  // Moved at 5 m/s along +X, as a tween would.
  for (int i = 1; i <= 10; ++i) {
    // The velocity of a kinematic body comes from how far its target moves in a step: 0.1 m in
    // 0.02 s reads as 5 m/s below.
    ASSERT_TRUE(world.setKinematicTarget(body, {0.1f * i, 5, 0}, identityQuat()));
    world.step(kDt);
  }
  EXPECT_NEAR(world.position(body).x, 1.0f, 1e-5f);
  EXPECT_NEAR(world.linearVelocity(body).x, 5.0f, 1e-3f);

  // The tween moves it once more in the frame it turns dynamic: that pose is kept, not the last stepped one.
  const Quat turned = quaternion::fromEuler(0, 30, 0);
  world.setKinematicTarget(body, {1.1f, 5, 0}, turned);
  // No step runs between the last target and this switch, so the switch itself has to apply the
  // pending pose.
  world.setKinematic(body, false);
  EXPECT_FALSE(world.isKinematic(body));
  EXPECT_NEAR(glm::length(world.position(body) - Vec3(1.1f, 5, 0)), 0.0f, 1e-5f);
  EXPECT_TRUE(quaternion::approximately(world.rotation(body), turned));
  // The body was moving at 5 m/s as a kinematic one; turning dynamic must drop that speed.
  EXPECT_EQ(world.linearVelocity(body), Vec3(0.0f));
  EXPECT_EQ(world.angularVelocity(body), Vec3(0.0f));
  // Targets are for kinematic bodies only, and a dynamic one refuses them by returning false.
  EXPECT_FALSE(world.setKinematicTarget(body, {3, 5, 0}, identityQuat()));

  world.step(kDt);
  const Vec3 afterOne = world.position(body);
  EXPECT_NEAR(afterOne.x, 1.1f, 1e-5f);                      // No sideways velocity carried over.
  // Gravity updates the speed before the position: 9.81 * 0.02 = 0.196 m/s, then 0.196 * 0.02 =
  // 0.0039 m of fall in the first step.
  EXPECT_NEAR(afterOne.y, 5.0f - 9.81f * kDt * kDt, 1e-4f);  // One step of free fall, no jump.
  run(world, 49);
  EXPECT_NEAR(world.position(body).x, 1.1f, 1e-4f);
  EXPECT_LT(world.position(body).y, 0.5f);  // Fell about 4.9 m in one second.
}

TEST(PhysicsBody, DynamicTurnedKinematicStopsWhereItIs) {
  PhysicsWorld world;
  const BodyHandle body = world.createBody({.position = {0, 10, 0}});
  run(world, 25);
  const Vec3 at = world.position(body);
  world.setKinematic(body, true);
  run(world, 25);
  // Half a second of falling gave it nearly 5 m/s. With no target set it must not drift at all,
  // hence the exact comparison.
  EXPECT_EQ(world.position(body), at);
  EXPECT_EQ(world.linearVelocity(body), Vec3(0.0f));
}

TEST(PhysicsBody, KinematicBodyPushesDynamicBodiesOutOfItsWay) {
  PhysicsWorld world;
  addFloor(world);
  const BodyHandle pusher =
      world.createBody({.shape = Shape::box({0.5f, 0.5f, 1.0f}), .kinematic = true, .position = {-2, 0.5f, 0}});
  const BodyHandle crate = world.createBody({.friction = 0.2f, .position = {0, 0.5f, 0}});
  // Lets the crate settle on the floor before the pusher reaches it.
  run(world, 10);
  // 2 m/s along +X for 2 s.
  for (int i = 1; i <= 100; ++i) {
    world.setKinematicTarget(pusher, {-2.0f + 0.04f * i, 0.5f, 0}, identityQuat());
    world.step(kDt);
  }
  EXPECT_NEAR(world.position(pusher).x, 2.0f, 1e-4f);
  // The pusher ends at x = 2 with its front face at 2.5; half a crate more gives 3.0, and 0.1 is
  // left for slight overlap or turning.
  EXPECT_GT(world.position(crate).x, 2.9f);  // At least a box width ahead of the pusher's centre.
}

TEST(PhysicsBody, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // After one step, for 4 along +X on a 2 kg body.
  };
  // A mass of 2 separates the modes that divide by mass from those that do not. The speeds are
  // 0.04, 0.08, 2 and 4 m/s; with a unit mass, Force would equal Acceleration and Impulse would
  // equal VelocityChange.
  const Case cases[] = {
      {ForceMode::Force, 4.0f / 2.0f * kDt},
      {ForceMode::Acceleration, 4.0f * kDt},
      {ForceMode::Impulse, 4.0f / 2.0f},
      {ForceMode::VelocityChange, 4.0f},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    const BodyHandle body = world.createBody({.mass = 2.0f, .useGravity = false, .angularDamping = 0});
    world.addForce(body, {4, 0, 0}, c.mode);
    world.step(kDt);
    EXPECT_NEAR(world.linearVelocity(body).x, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
    // Forces last one step; the velocity they gave stays.
    world.step(kDt);
    // A Force left in place after its step would have doubled the speed to 0.08 here.
    EXPECT_NEAR(world.linearVelocity(body).x, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
  }
}

TEST(PhysicsBody, RelativeForceFollowsTheBodysAxes) {
  PhysicsWorld world;
  // Turned 90 degrees right: its forward (+Z) is world +X.
  const BodyHandle body = world.createBody({.useGravity = false, .rotation = quaternion::fromEuler(0, 90, 0)});
  world.addRelativeForce(body, {0, 0, 3}, ForceMode::VelocityChange);
  // Read without a step in between: a velocity change takes effect at once.
  const Vec3 v = world.linearVelocity(body);
  EXPECT_NEAR(v.x, 3.0f, 1e-5f);
  EXPECT_NEAR(v.z, 0.0f, 1e-5f);
}

TEST(PhysicsBody, ConstantForceBalancingGravityMakesAUnitMassHover) {
  struct Case {
    const char* name;
    Quat rotation;
    ConstantForce constant;
  };
  const Case cases[] = {
      {"world force up", identityQuat(), {.force = {0, 9.81f, 0}}},
      // Upside down, so the body's own -Y is world up.
      {"relative force", quaternion::fromEuler(0, 0, 180), {.relativeForce = {0, -9.81f, 0}}},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    const BodyHandle body = world.createBody({.mass = 1.0f, .position = {0, 10, 0}, .rotation = c.rotation});
    // Set once, yet it acts on every one of the 250 steps, unlike addForce. On 1 kg, 9.81 N
    // cancels gravity exactly.
    world.setConstantForce(body, c.constant);
    run(world, 250);
    EXPECT_NEAR(world.position(body).y, 10.0f, 1e-3f) << c.name;
    EXPECT_NEAR(world.linearVelocity(body).y, 0.0f, 1e-3f) << c.name;
    // Removing it lets gravity win again.
    world.setConstantForce(body, {});
    run(world, 25);
    // Half a second of fall is about 1.25 m, which leaves the body near 8.7.
    EXPECT_LT(world.position(body).y, 9.0f) << c.name;
  }
}

TEST(PhysicsBody, GravityChangeReachesSleepingBodies) {
  PhysicsWorld world;
  addFloor(world);
  const BodyHandle box = world.createBody({.position = {0, 0.5f, 0}});
  run(world, 200);
  // If the box were still awake, the rest of the test would prove nothing about waking it.
  ASSERT_TRUE(world.isSleeping(box));
  world.setGravity({0, 9.81f, 0});
  EXPECT_EQ(world.gravity(), Vec3(0, 9.81f, 0));
  run(world, 50);
  // One second of upward gravity lifts it about 4.9 m from 0.5.
  EXPECT_GT(world.position(box).y, 4.0f);
}

TEST(PhysicsBody, UseGravityCanBeSwitchedAtRunTime) {
  PhysicsWorld world;
  EXPECT_EQ(world.gravity(), Vec3(0, -9.81f, 0));
  const BodyHandle body = world.createBody({.useGravity = false, .position = {0, 10, 0}});
  run(world, 50);
  EXPECT_EQ(world.position(body).y, 10.0f);
  world.setUseGravity(body, true);
  EXPECT_TRUE(world.usesGravity(body));
  run(world, 50);
  EXPECT_LT(world.position(body).y, 6.0f);
}

TEST(PhysicsBody, TeleportingGivesNoVelocity) {
  PhysicsWorld world;
  const BodyHandle kinematic = world.createBody({.kinematic = true});
  // Given as a kinematic target, this jump would read as 10 / 0.02 = 500 m/s; setPosition must
  // leave the velocity at zero.
  world.setPosition(kinematic, {10, 0, 0});
  world.step(kDt);
  EXPECT_EQ(world.position(kinematic), Vec3(10, 0, 0));
  EXPECT_EQ(world.linearVelocity(kinematic), Vec3(0.0f));
}

TEST(PhysicsBody, StaticBodiesIgnoreForcesAndGravity) {
  PhysicsWorld world;
  const BodyHandle wall = world.createBody({.mass = 0.0f, .position = {0, 2, 0}});
  world.addForce(wall, {0, 1000, 0}, ForceMode::Impulse);
  world.setLinearVelocity(wall, {5, 0, 0});
  run(world, 10);
  EXPECT_EQ(world.position(wall), Vec3(0, 2, 0));
}

TEST(PhysicsBody, DestroyedHandlesGoStaleEvenWhenTheSlotIsReused) {
  log::LogCapture capture;
  PhysicsWorld world;
  const BodyHandle first = world.createBody({.position = {1, 2, 3}});
  ASSERT_TRUE(world.isValid(first));
  world.destroyBody(first);
  EXPECT_FALSE(world.isValid(first));
  const BodyHandle second = world.createBody({.position = {4, 5, 6}});
  // The new body takes the freed slot, so the index alone cannot tell the two handles apart; the
  // old one must still be rejected.
  EXPECT_EQ(second.index, first.index);
  EXPECT_FALSE(world.isValid(first));
  EXPECT_TRUE(world.isValid(second));
  EXPECT_EQ(world.bodyCount(), 1);

  // Through a stale handle a read gives zero and a write does nothing, in particular not to the
  // body now in that slot.
  EXPECT_EQ(world.position(first), Vec3(0.0f));
  world.setPosition(first, {9, 9, 9});
  EXPECT_EQ(world.position(second), Vec3(4, 5, 6));
  // One message from position and one from setPosition; the isValid checks add none.
  EXPECT_EQ(capture.countContaining("stale or empty body handle"), 2);

  EXPECT_FALSE(BodyHandle{});
  EXPECT_FALSE(world.isValid(BodyHandle{}));
}

TEST(PhysicsBody, ImpossibleDescriptionsAreRefusedWithAReason) {
  struct Case {
    BodyDesc desc;
    const char* reason;
  };
  // Each description has one fault, so the logged reason must name that field. The capsule fails
  // because its height of 0.8 is less than its two end caps, 2 * 0.5 = 1.0.
  const Case cases[] = {
      {{.mass = -1.0f}, "mass"},
      {{.shape = Shape::box({1, 0, 1})}, "half extents"},
      {{.shape = Shape::sphere(-0.5f)}, "radius"},
      {{.shape = Shape::capsule(0.5f, 0.8f)}, "height"},
      {{.layer = 32}, "layer"},
      {{.friction = -0.1f}, "friction"},
      {{.position = {0, NAN, 0}}, "position"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps an earlier message from satisfying a later check.
    log::LogCapture capture;
    PhysicsWorld world;
    EXPECT_FALSE(world.createBody(c.desc)) << c.reason;
    EXPECT_TRUE(capture.contains("createBody refused")) << c.reason;
    EXPECT_TRUE(capture.contains(c.reason)) << c.reason;
    EXPECT_EQ(world.bodyCount(), 0);
  }
}

TEST(PhysicsBody, CapsuleStandsOnItsEndAlongY) {
  PhysicsWorld world;
  addFloor(world);
  const BodyHandle capsule = world.createBody({.shape = Shape::capsule(0.3f, 2.0f), .position = {0, 1.5f, 0}});
  run(world, 100);
  // The height includes the round ends, so the centre rests at 1.0 whatever the radius.
  EXPECT_NEAR(world.position(capsule).y, 1.0f, 0.02f);  // Half of its 2 m height.
}

// Objects that cannot move each other (static, kinematic, characters) keep no contacts between themselves, however
// much they overlap; a body that can move does, also when it became dynamic after it was placed.
TEST(PhysicsWorld, OnlyPairsWithAMovingBodyKeepContacts) {
  PhysicsWorld world;
  addFloor(world);
  for (int i = 0; i < 6; ++i) {  // a row of overlapping buildings standing in the floor
    // Buildings 2 m wide stand 1.5 m apart, so neighbours overlap by 0.5 m, and each spans y from
    // -0.5 to 3.5, sunk into the floor.
    world.createBody({.shape = Shape::box({1, 2, 1}), .mass = 0, .position = {1.5f * static_cast<float>(i), 1.5f, 0}});
  }
  const BodyHandle lift =
      world.createBody({.shape = Shape::box({1, 0.5f, 1}), .kinematic = true, .position = {0, 5, 0}});
  world.createCharacter({.position = {0, 1.0f, 0}});  // inside a building and the floor
  world.createCharacter({.position = {1.5f, 1.0f, 0}});
  run(world, 5);
  EXPECT_EQ(world.contactPairCount(), 0);

  // The row of buildings ends at x = 8.5, so at x = 20 the crate meets only the floor.
  const BodyHandle crate = world.createBody({.shape = Shape::box({0.5f, 0.5f, 0.5f}), .position = {20, 2, 0}});
  world.setKinematic(lift, false);  // falls onto the buildings
  run(world, 150);
  EXPECT_GT(world.contactPairCount(), 0);
  EXPECT_NEAR(world.position(crate).y, 0.5f, 0.05f) << "rests on the floor";
  // The tops are at 3.5, plus the lift's half height of 0.5.
  EXPECT_NEAR(world.position(lift).y, 4.0f, 0.05f) << "rests on the buildings' tops";
}

// Past the reserved pools contacts come from the heap: a small reserve only costs speed.
TEST(PhysicsWorld, APileLargerThanThePoolsStillSettles) {
  PhysicsWorld world({.contactPoolSize = 2, .algorithmPoolSize = 2});
  addFloor(world);
  std::vector<BodyHandle> boxes;
  for (int x = 0; x < 5; ++x) {
    for (int z = 0; z < 5; ++z) {
      // Boxes 1 m wide at 1.2 m spacing do not touch each other, so the floor alone accounts for
      // 25 pairs, far above the reserve of 2. The rising start heights make the rows land at
      // different times.
      boxes.push_back(world.createBody({.shape = Shape::box({0.5f, 0.5f, 0.5f}),
                                        .position = {1.2f * static_cast<float>(x), 1.0f + 0.1f * static_cast<float>(z),
                                                     1.2f * static_cast<float>(z)}}));
    }
  }
  run(world, 150);
  EXPECT_GE(world.contactPairCount(), 25) << "every box on the floor";
  for (BodyHandle box : boxes) EXPECT_NEAR(world.position(box).y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, NonPositiveStepIsAnErrorAndChangesNothing) {
  log::LogCapture capture;
  PhysicsWorld world;
  const BodyHandle body = world.createBody({.position = {0, 5, 0}});
  world.step(0.0f);
  world.step(-0.02f);
  // Exact, since even one ordinary step would have lowered the body by about 0.004 m.
  EXPECT_EQ(world.position(body), Vec3(0, 5, 0));
  EXPECT_EQ(capture.countContaining("dt must be positive"), 2);
}

}  // namespace
}  // namespace engine::physics
