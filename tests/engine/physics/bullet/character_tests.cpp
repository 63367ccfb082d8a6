#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.hpp"
#include "engine/physics/bullet/physics_world.hpp"

namespace engine::physics {
namespace {

constexpr float kDt = 0.02f;
constexpr float kGravity = 9.81f;

// A floor with its top at y = 0 and a character whose bottom starts 0.5 m above it.
struct CharacterOnFloor : ::testing::Test {
  PhysicsWorld world;
  BodyHandle floor = world.createBody({.shape = Shape::box({50, 0.5f, 50}), .mass = 0, .position = {0, -0.5f, 0}});
  CharacterDesc desc{.position = {0, 1.4f, 0}, .radius = 0.4f, .height = 1.8f, .stepOffset = 0.3f};
  CharacterHandle character = world.createCharacter(desc);
  float fallSpeed = 0.0f;

  float bottom() const { return world.position(character).y - 0.9f; }

  // One frame of walking at the given horizontal velocity under gravity, as a game script does it.
  void frame(const Vec3& walkVelocity) {
    fallSpeed += kGravity * kDt;
    world.move(character, walkVelocity * kDt - Vec3(0, fallSpeed * kDt, 0));
    if (world.isGrounded(character)) fallSpeed = 0.0f;
  }
  void walk(const Vec3& velocity, int frames) {
    for (int i = 0; i < frames; ++i) frame(velocity);
  }
};

TEST_F(CharacterOnFloor, FallsOntoTheGroundAndReportsGrounded) {
  EXPECT_FALSE(world.isGrounded(character));
  walk({0, 0, 0}, 60);
  EXPECT_TRUE(world.isGrounded(character));
  EXPECT_GE(bottom(), -1e-3f);
  EXPECT_LE(bottom(), 2.0f * desc.skinWidth + 1e-3f);
  // Standing still keeps it grounded.
  world.move(character, {0, 0, 0});
  EXPECT_TRUE(world.isGrounded(character));
}

TEST_F(CharacterOnFloor, OneHugeDropStillStopsOnTheGround) {
  const Vec3 moved = world.move(character, {0, -1000, 0});
  EXPECT_TRUE(world.isGrounded(character));
  EXPECT_GE(bottom(), -1e-3f);
  EXPECT_NEAR(moved.y, -0.5f, 2.0f * desc.skinWidth);
}

TEST_F(CharacterOnFloor, WalksAlongTheGroundStayingGrounded) {
  walk({0, 0, 0}, 30);
  const float groundLevel = world.position(character).y;
  for (int i = 0; i < 100; ++i) {
    frame({2.5f, 0, 0});
    ASSERT_TRUE(world.isGrounded(character)) << "frame " << i;
  }
  EXPECT_NEAR(world.position(character).x, 5.0f, 1e-3f);
  EXPECT_NEAR(world.position(character).y, groundLevel, 2.0f * desc.skinWidth);
}

TEST_F(CharacterOnFloor, WallStopsItAndItSlidesAlong) {
  world.createBody({.shape = Shape::box({0.5f, 2, 20}), .mass = 0, .position = {2.5f, 2, 0}});  // Face at x = 2.
  walk({0, 0, 0}, 30);
  walk({2, 0, 2}, 100);  // Diagonally into the wall.
  const Vec3 p = world.position(character);
  EXPECT_LE(p.x, 2.0f - desc.radius + 1e-3f);
  EXPECT_GT(p.x, 2.0f - desc.radius - 3.0f * desc.skinWidth);
  EXPECT_NEAR(p.z, 4.0f, 1e-2f);  // Sliding keeps the along-wall part of the motion.
  EXPECT_TRUE(world.isGrounded(character));
}

TEST_F(CharacterOnFloor, ClimbsLedgesUpToTheStepOffsetOnly) {
  struct Case {
    float ledgeHeight;
    bool climbs;
  };
  const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.4f, false}, {0.8f, false}};
  for (const Case& c : cases) {
    // A platform from x = 1 onwards.
    const BodyHandle ledge = world.createBody(
        {.shape = Shape::box({5, c.ledgeHeight / 2, 5}), .mass = 0, .position = {6, c.ledgeHeight / 2, 0}});
    world.setPosition(character, {0, 0.9f + 2 * desc.skinWidth, 0});
    fallSpeed = 0.0f;
    walk({0, 0, 0}, 10);
    walk({2, 0, 0}, 75);  // 3 m of walking.
    if (c.climbs) {
      EXPECT_NEAR(world.position(character).x, 3.0f, 0.05f) << c.ledgeHeight;
      EXPECT_NEAR(bottom(), c.ledgeHeight, 2.0f * desc.skinWidth + 1e-3f) << c.ledgeHeight;
      EXPECT_TRUE(world.isGrounded(character)) << c.ledgeHeight;
    } else {
      EXPECT_LT(world.position(character).x, 1.0f - desc.radius + 0.05f) << c.ledgeHeight;
      EXPECT_LT(bottom(), 2.0f * desc.skinWidth + 1e-3f) << c.ledgeHeight;
    }
    world.destroyBody(ledge);
  }
}

TEST_F(CharacterOnFloor, WalksUpSlopesUpToTheSlopeLimitOnly) {
  struct Case {
    float degrees;
    bool climbs;
  };
  const Case cases[] = {{20, true}, {40, true}, {55, false}, {70, false}};
  for (const Case& c : cases) {
    // A ramp rising along +X from the floor at x = 1.
    const float angle = glm::radians(c.degrees);
    const float halfLength = 6.0f, halfThickness = 0.5f;
    const Vec3 centre(1.0f + halfLength * std::cos(angle) + halfThickness * std::sin(angle),
                      halfLength * std::sin(angle) - halfThickness * std::cos(angle), 0.0f);
    const BodyHandle ramp = world.createBody({.shape = Shape::box({halfLength, halfThickness, 3}),
                                              .mass = 0,
                                              .position = centre,
                                              .rotation = quaternion::angleAxis(c.degrees, {0, 0, 1})});
    world.setPosition(character, {0, 0.9f + 2 * desc.skinWidth, 0});
    fallSpeed = 0.0f;
    walk({0, 0, 0}, 10);
    walk({2, 0, 0}, 100);  // 4 m of walking.
    if (c.climbs) {
      EXPECT_GT(bottom(), 1.0f) << c.degrees;
      EXPECT_TRUE(world.isGrounded(character)) << c.degrees;
    } else {
      EXPECT_LT(bottom(), desc.stepOffset) << c.degrees;
      EXPECT_LT(world.position(character).x, 1.0f) << c.degrees;
    }
    world.destroyBody(ramp);
  }
}

TEST_F(CharacterOnFloor, SlidesDownGroundSteeperThanTheSlopeLimit) {
  // A 60 degree face rising along +X from x = 1, up to about 5 m.
  const float angle = glm::radians(60.0f);
  world.createBody(
      {.shape = Shape::box({3, 0.5f, 3}),
       .mass = 0,
       .position = {1 + 3 * std::cos(angle) + 0.5f * std::sin(angle), 3 * std::sin(angle) - 0.5f * std::cos(angle), 0},
       .rotation = quaternion::angleAxis(60, {0, 0, 1})});
  world.setPosition(character, {2.5f, 4.5f, 0});  // Above the middle of the face.
  for (int i = 0; i < 150; ++i) {
    frame({0, 0, 0});
    // Never standing on the face while up on it.
    if (bottom() > 0.3f) {
      ASSERT_FALSE(world.isGrounded(character)) << "frame " << i;
    }
  }
  EXPECT_TRUE(world.isGrounded(character));
  EXPECT_LT(bottom(), 2.0f * desc.skinWidth + 1e-3f);  // Down at the foot of the face...
  EXPECT_LT(world.position(character).x, 1.0f);        // ...pushed off it towards -X.
}

TEST_F(CharacterOnFloor, FollowsTheGroundDownStairs) {
  // Three 0.2 m steps down along +X, starting from a platform 0.6 m high.
  world.createBody({.shape = Shape::box({1, 0.3f, 3}), .mass = 0, .position = {0, 0.3f, 0}});
  world.createBody({.shape = Shape::box({0.25f, 0.2f, 3}), .mass = 0, .position = {1.25f, 0.2f, 0}});
  world.createBody({.shape = Shape::box({0.25f, 0.1f, 3}), .mass = 0, .position = {1.75f, 0.1f, 0}});
  world.setPosition(character, {0, 1.5f + 2 * desc.skinWidth, 0});
  walk({0, 0, 0}, 10);
  for (int i = 0; i < 60; ++i) {
    frame({2, 0, 0});
    ASSERT_TRUE(world.isGrounded(character)) << "frame " << i;
  }
  EXPECT_NEAR(bottom(), 0.0f, 2.0f * desc.skinWidth + 1e-3f);
}

TEST_F(CharacterOnFloor, BodiesLandOnTheCharacterWithoutPushingIt) {
  walk({0, 0, 0}, 30);
  const Vec3 standing = world.position(character);
  const BodyHandle crate = world.createBody({.shape = Shape::box({0.3f, 0.3f, 0.3f}), .position = {0, 4, 0}});
  world.setPosition(character, standing);
  for (int i = 0; i < 100; ++i) world.step(kDt);
  EXPECT_GT(world.position(crate).y, standing.y + 0.9f);  // Resting on (or rolled off) the head, not inside.
  EXPECT_EQ(world.position(character), standing);
}

TEST_F(CharacterOnFloor, IsPushedOutOfABodyThatMovedIntoIt) {
  walk({0, 0, 0}, 30);
  // A slab appears overlapping the capsule by 0.2 m.
  world.createBody({.shape = Shape::box({0.5f, 1, 1}), .mass = 0, .position = {0.7f, 1, 0}});
  world.move(character, {0, -0.01f, 0});
  EXPECT_LE(world.position(character).x, 0.2f - desc.radius + 1e-2f);
  EXPECT_TRUE(world.isGrounded(character));
}

}  // namespace
}  // namespace engine::physics
