/*
 * Casts rays into small worlds and checks which body or character is reported, and where. A shared
 * row of three boxes covers layer masks, reach and teleporting; the other tests build their own
 * world for falling bodies, very large boxes, characters and invalid directions. A hit names
 * either a body or a character and leaves the other handle empty.
 */
#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/physics/bullet/physics_world.hpp"

namespace engine::physics {
namespace {

// Boxes on layers 1, 2 and 3 along +Z from the origin; their near faces at z = 2.5, 5.5 and 8.5.
struct LayeredRow : ::testing::Test {
  // Must stay above the handles: members are initialised in declaration order, and the
  // initialisers below call createBody on it.
  PhysicsWorld world;
  BodyHandle near = world.createBody({.mass = 0, .layer = 1, .position = {0, 0, 3}});
  BodyHandle middle = world.createBody({.mass = 0, .layer = 2, .position = {0, 0, 6}});
  BodyHandle far = world.createBody({.mass = 0, .layer = 3, .position = {0, 0, 9}});
};

TEST_F(LayeredRow, RayHitsTheNearestBodyOnAMaskedLayer) {
  struct Case {
    std::uint32_t mask;
    // A pointer to member lets the table name a handle of the fixture; it is resolved through this
    // in the loop.
    BodyHandle LayeredRow::*expected;
    float distance;
  };
  // The third mask includes layer 0, which holds no body, so the ray must pass both nearer boxes
  // and reach the one on layer 3.
  const Case cases[] = {
      {kAllLayers, &LayeredRow::near, 2.5f},
      {1u << 2, &LayeredRow::middle, 5.5f},
      {(1u << 3) | (1u << 0), &LayeredRow::far, 8.5f},
      {(1u << 2) | (1u << 3), &LayeredRow::middle, 5.5f},
  };
  for (const Case& c : cases) {
    // The direction has length 2 on purpose. Distances still come out in metres, 2.5 and not 1.25,
    // so the length of the direction must not scale them.
    const auto hit = world.raycast({0.2f, 0.1f, 0}, {0, 0, 2}, 100.0f, c.mask);
    ASSERT_TRUE(hit) << c.mask;
    EXPECT_EQ(hit->body, this->*c.expected) << c.mask;
    EXPECT_FALSE(hit->character);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.mask;
    EXPECT_NEAR(glm::length(hit->point - Vec3(0.2f, 0.1f, c.distance)), 0.0f, 1e-3f) << c.mask;
    EXPECT_NEAR(glm::length(hit->normal - Vec3(0, 0, -1)), 0.0f, 1e-4f) << c.mask;
  }
}

TEST_F(LayeredRow, RayMissesWhenNoMaskedLayerIsInReach) {
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 0));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 5.0f, 1u << 2));  // The layer-2 box is 5.5 m away.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, -1}));
  // Together with the 5.0 m miss above, this brackets the face at 5.5 m.
  EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 5.6f, 1u << 2));
}

TEST_F(LayeredRow, RaySeesABodyRightAfterItIsTeleported) {
  // No step follows the move, so setPosition itself has to make the new place visible to rays.
  world.setPosition(near, {10, 0, 0});
  const auto hit = world.raycast({10, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, near);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
}

TEST(PhysicsRaycast, RaySeesFallingBodiesWhereTheyAreNow) {
  PhysicsWorld world;
  const BodyHandle body = world.createBody({.position = {0, 100, 0}});
  for (int i = 0; i < 100; ++i) world.step(0.02f);  // Falling at about 20 m/s.
  const float top = world.position(body).y + 0.5f;
  const auto hit = world.raycast({0, 200, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  // At this speed the body covers about 0.39 m per step, so a ray that used the pose of the
  // previous step would miss the tolerance by far.
  EXPECT_NEAR(hit->point.y, top, 1e-4f);
}

TEST(PhysicsRaycast, RayHitsOnHugeBoxesAreExact) {
  // Bullet's own iterative answer is off by centimetres at this size.
  PhysicsWorld world;
  world.createBody({.shape = Shape::box({500, 0.5f, 500}), .mass = 0, .position = {0, -0.5f, 0}});
  for (int i = 0; i < 20; ++i) {
    const Vec3 origin(-2.0f + 0.37f * i, 0.83f, 1.3f - 0.21f * i);
    // The slanted path down from 0.83 m is about 0.835 m long, well within the 2 m reach.
    const auto hit = world.raycast(origin, {0.1f, -1, 0.05f}, 2.0f);
    ASSERT_TRUE(hit) << i;
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-5f) << i;
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-6f) << i;
  }
}

TEST(PhysicsRaycast, RayReportsCharactersByTheirHandle) {
  PhysicsWorld world;
  const CharacterHandle character = world.createCharacter({.position = {0, 1, 5}, .layer = 4});
  const auto hit = world.raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->character, character);
  EXPECT_FALSE(hit->body);
  EXPECT_NEAR(hit->distance, 4.5f, 5e-3f);  // Rounded shapes get Bullet's iterative precision.
  // The mask clears only layer 4, the character's own, and nothing else is in the world to hit.
  EXPECT_FALSE(world.raycast({0, 1, 0}, {0, 0, 1}, 100.0f, ~(1u << 4)));
}

TEST(PhysicsRaycast, ZeroDirectionIsAnError) {
  log::LogCapture capture;
  PhysicsWorld world;
  world.createBody({.mass = 0});
  // The box at the origin gives the ray something to find, so the empty result comes from the
  // refused direction.
  EXPECT_FALSE(world.raycast({0, 0, -5}, {0, 0, 0}));
  EXPECT_TRUE(capture.contains("direction must be non-zero"));
}

}  // namespace
}  // namespace engine::physics
