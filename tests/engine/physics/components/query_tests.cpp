/*
 * Casts rays into a small headless world and checks what comes back: the nearest object on a
 * masked layer, with its distance, point, normal, collider and rigidbody. The fixture mixes in
 * PhysicsScene, so each TEST_F gets a fresh world with its own service and builds colliders
 * through the box helpers. The static Physics calls take no world argument and act on the current
 * one, which is why one test makes a world with no service and expects a logged miss. The last
 * test builds its objects from scene text instead of helpers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/components/constant_force.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/transform.hpp"
#include "physics_scene.hpp"

namespace engine {
namespace {

class PhysicsQueryTest : public ::testing::Test, public testing::PhysicsScene {};

// Three walls across a ray along +Z, at z = 5, 10 and 15, on layers 3, 8 and 8.
TEST_F(PhysicsQueryTest, RaycastHitsOnlyObjectsOnMaskedLayers) {
  // Each wall is 1 m thick along z, so its near face lies 0.5 m before its centre: 4.5 for Near
  // and 9.5 for Middle.
  SceneObject& near = box("Near", Vec3(0.0f, 0.0f, 5.0f), Vec3(4.0f, 4.0f, 1.0f));
  near.setLayer(3);
  SceneObject& middle = box("Middle", Vec3(0.0f, 0.0f, 10.0f), Vec3(4.0f, 4.0f, 1.0f));
  middle.setLayer(8);
  box("Far", Vec3(0.0f, 0.0f, 15.0f), Vec3(4.0f, 4.0f, 1.0f)).setLayer(8);

  struct Row {
    int mask;
    const char* expected;  // nullptr: a miss
    float distance;
  };
  // Bit n of the mask admits layer n. With bits 8 and 0 set, nothing sits on layer 0, so the ray
  // passes Near on layer 3 and stops at Middle; mask 0 admits no layer.
  const Row rows[] = {
      {Physics::kAllLayers, "Near", 4.5f},   {1 << 3, "Near", 4.5f},  {1 << 8, "Middle", 9.5f},
      {(1 << 8) | (1 << 0), "Middle", 9.5f}, {1 << 0, nullptr, 0.0f}, {0, nullptr, 0.0f},
  };
  for (const Row& row : rows) {
    // The direction has length 2 on purpose: distances must still come out in metres, 9.5 for
    // Middle rather than 4.75.
    const auto hit = Physics::raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 2.0f), Physics::kInfinity, row.mask);
    if (!row.expected) {
      EXPECT_FALSE(hit) << "mask " << row.mask;
      continue;
    }
    ASSERT_TRUE(hit) << "mask " << row.mask;
    EXPECT_EQ(hit->object->name(), row.expected) << "mask " << row.mask;
    EXPECT_NEAR(hit->distance, row.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, row.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->collider.get(), hit->object->getComponent<Collider>());
    EXPECT_FALSE(hit->rigidbody);
  }
}

TEST_F(PhysicsQueryTest, RaycastRespectsMaxDistanceAndALayerChangeAppliesAtTheNextStep) {
  SceneObject& wall = box("Wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(4.0f, 4.0f, 1.0f));
  // The face is at 4.5, so a reach of 4 falls short and a reach of 5 gets there.
  EXPECT_FALSE(Physics::raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 4.0f));
  EXPECT_TRUE(Physics::raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 5.0f));

  wall.setLayer(9);
  frames(1);
  EXPECT_FALSE(Physics::raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 10.0f, 1 << 0));
  EXPECT_TRUE(Physics::raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 10.0f, 1 << 9));
}

TEST_F(PhysicsQueryTest, RaycastReportsTheRigidbodyOfADynamicObject) {
  // No step runs before the ray, so the body has to be found at the pose it was created with.
  Rigidbody& ball = box("BallHolder", Vec3(0.0f, 0.0f, 3.0f), Vec3(1.0f)).addComponent<Rigidbody>();
  ball.useGravity = false;
  const auto hit = Physics::raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody.get(), &ball);
}

TEST_F(PhysicsQueryTest, GravityCanBeChangedForTheWholeWorld) {
  EXPECT_EQ(Physics::gravity(), Vec3(0.0f, -9.81f, 0.0f));
  Physics::setGravity(Vec3(0.0f, 0.0f, 0.0f));
  Rigidbody& body = dynamicBox("Floating", Vec3(0.0f, 5.0f, 0.0f));
  seconds(1.0f);
  // Exact equality is meant: without gravity, contacts or forces, 50 steps must not move the body
  // at all.
  EXPECT_EQ(body.transform().position().y, 5.0f);
}

TEST(PhysicsWithoutService, QueriesMissAndSayWhy) {
  log::LogCapture log;
  World world;
  EXPECT_FALSE(Physics::raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)));
  EXPECT_TRUE(log.contains("Physics.raycast: the current world has no PhysicsService"));
}

// Scene files name the components and their fields.
TEST_F(PhysicsQueryTest, SceneFilesCreateBodiesWithTheirAuthoredFields) {
  const char* text = R"({
    "objects": [
      {"name": "Hover", "position": [0, 5, 0], "layer": 4, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0.5, 0], "friction": 0.2}},
        {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0, "useGravity": true, "isKinematic": false}},
        {"type": "ConstantForce", "fields": {"force": [0, 19.62, 0], "relativeForce": [0, 0, 0]}}
      ]},
      {"name": "Gate", "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}},
                                      {"type": "CapsuleCollider", "fields": {"radius": 1, "height": 3}}]}
    ]
  })";
  Scene& scene = world.createEmptyScene("FromText");
  std::string error;
  ASSERT_TRUE(loadSceneText(world, scene, text, "physics.json", error)) << error;
  SceneObject* hover = nullptr;
  for (SceneObject* root : world.rootObjects(scene)) {
    if (root->name() == "Hover") hover = root;
  }
  // Stops here if the object was not created, as the lines below dereference it.
  ASSERT_NE(hover, nullptr);
  auto* body = hover->getComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass, 2.0f);
  EXPECT_EQ(hover->getComponent<SphereCollider>()->radius, 0.25f);
  seconds(1.0f);
  // 2 kg held up by 2 g worth of force.
  EXPECT_NEAR(hover->transform().position().y, 5.0f, 1e-3f);
  const auto hit = Physics::raycast(Vec3(0.0f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 20.0f, 1 << 4);
  ASSERT_TRUE(hit);
  // The ray comes down on the top of the sphere: object at 5, plus centre offset 0.5, plus radius
  // 0.25.
  EXPECT_NEAR(hit->point.y, 5.75f, 1e-3f);
}

}  // namespace
}  // namespace engine
