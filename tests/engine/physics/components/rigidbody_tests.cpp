#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/components/constant_force.hpp"
#include "engine/scene/transform.hpp"
#include "physics_scene.hpp"

namespace engine {
namespace {

using testing::FrameHook;

class RigidbodyTest : public ::testing::Test, public testing::PhysicsScene {};

// --- Falling, resting, writing poses out -----------------------------------------------------------------------

// A pen: the floor and four walls, 6 m high, enclosing |x|, |z| < 3.
void buildPen(testing::PhysicsScene& scene) {
  scene.floor();
  scene.box("Wall+X", Vec3(3.25f, 3.0f, 0.0f), Vec3(0.5f, 6.0f, 7.0f));
  scene.box("Wall-X", Vec3(-3.25f, 3.0f, 0.0f), Vec3(0.5f, 6.0f, 7.0f));
  scene.box("Wall+Z", Vec3(0.0f, 3.0f, 3.25f), Vec3(7.0f, 6.0f, 0.5f));
  scene.box("Wall-Z", Vec3(0.0f, 3.0f, -3.25f), Vec3(7.0f, 6.0f, 0.5f));
}

TEST_F(RigidbodyTest, BoxThrownIntoAWalledPenComesToRestInsideIt) {
  buildPen(*this);
  Rigidbody& crate = dynamicBox("Crate", Vec3(0.5f, 4.0f, -0.5f));
  crate.transform().setEulerAngles(Vec3(20.0f, 35.0f, 10.0f));
  // Thrown hard at the +X wall: it must bounce off it, not pass through.
  crate.setVelocity(Vec3(8.0f, 0.0f, 3.0f));

  seconds(6.0f);

  const Vec3 p = crate.transform().position();
  EXPECT_LT(std::fabs(p.x), 3.0f - 0.49f) << "x " << p.x;
  EXPECT_LT(std::fabs(p.z), 3.0f - 0.49f) << "z " << p.z;
  // Resting on a face: the centre is half a box above the floor, whatever face it landed on.
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(crate.velocity()), 0.05f);
  // The transform is the body's pose, not merely near it.
  EXPECT_EQ(crate.position(), p);
}

TEST_F(RigidbodyTest, StaticCollidersStayWhereTheyAreAndFollowCodeThatMovesThem) {
  SceneObject& ledge = box("Ledge", Vec3(0.0f, 2.0f, 0.0f), Vec3(4.0f, 0.5f, 4.0f));
  Rigidbody& crate = dynamicBox("Crate", Vec3(0.0f, 4.0f, 0.0f));
  seconds(2.0f);
  EXPECT_EQ(ledge.transform().position(), Vec3(0.0f, 2.0f, 0.0f));
  EXPECT_NEAR(crate.transform().position().y, 2.75f, 0.05f);

  // Moved away by code: the crate loses its support at the next step and falls.
  ledge.transform().setPosition(Vec3(10.0f, 2.0f, 0.0f));
  seconds(0.5f);
  EXPECT_LT(crate.transform().position().y, 2.0f);
}

TEST_F(RigidbodyTest, ColliderCentreOffsetsTheShapeFromTheObject) {
  floor();
  SceneObject& object = world.createObject("Offset");
  object.transform().setPosition(Vec3(0.0f, 3.0f, 0.0f));
  auto& collider = object.addComponent<BoxCollider>();
  collider.center = Vec3(0.0f, -1.0f, 0.0f);
  object.addComponent<Rigidbody>();
  seconds(2.0f);
  // The shape's centre rests 0.5 m above the floor, so the object sits 1 m above that.
  EXPECT_NEAR(object.transform().position().y, 1.5f, 0.05f);
}

TEST_F(RigidbodyTest, MovingADynamicBodyFromCodeTeleportsItWithoutVelocity) {
  floor();
  Rigidbody& crate = dynamicBox("Crate", Vec3(0.0f, 0.5f, 0.0f));
  seconds(0.5f);
  crate.transform().setPosition(Vec3(5.0f, 0.5f, 5.0f));
  frames(1);
  EXPECT_NEAR(crate.transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(crate.transform().position().z, 5.0f, 1e-3f);
  EXPECT_LT(glm::length(crate.velocity()), 0.2f);
}

// --- Kinematic and dynamic -------------------------------------------------------------------------------------

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  floor();
  Rigidbody& pusher = dynamicBox("Pusher", Vec3(-3.0f, 0.5f, 0.0f));
  pusher.isKinematic = true;
  pusher.useGravity = false;
  Rigidbody& crate = dynamicBox("Crate", Vec3(0.0f, 0.5f, 0.0f));
  auto& tween = world.createObject("Tween").addComponent<FrameHook>();
  tween.update = [&] { pusher.transform().translate(Vec3(2.0f * kStep, 0.0f, 0.0f), true); };

  seconds(2.0f);

  EXPECT_NEAR(pusher.transform().position().x, 1.0f, 0.05f);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);  // gravity does not act on it
  EXPECT_GT(crate.transform().position().x, 1.9f) << "the crate was pushed ahead of the kinematic box";
}

struct SwitchCase {
  const char* name;
  bool byField;  // edit isKinematic instead of calling setKinematic
};

class KinematicSwitch : public RigidbodyTest, public ::testing::WithParamInterface<SwitchCase> {};

// A tween moves a kinematic body, then the same frame's script lets it fall: the fall starts where the tween left
// it, not at the pose of the last physics step.
TEST_P(KinematicSwitch, BecomingDynamicKeepsThePoseGivenEarlierInTheSameFrame) {
  Rigidbody& body = dynamicBox("Lifted", Vec3(0.0f, 3.0f, 0.0f));
  body.isKinematic = true;
  frames(3);
  const Vec3 moved(2.0f, 5.0f, 1.0f);
  const Quat turned = quaternion::fromEuler(Vec3(0.0f, 45.0f, 0.0f));
  auto& script = world.createObject("Script").addComponent<FrameHook>();
  script.update = [&] {
    body.transform().setPositionAndRotation(moved, turned);
    if (GetParam().byField) {
      body.isKinematic = false;
    } else {
      body.setKinematic(false);
    }
    script.update = nullptr;
  };

  frames(2);  // the switch, then one step under gravity

  const Vec3 p = body.transform().position();
  EXPECT_NEAR(p.x, moved.x, 1e-4f);
  EXPECT_NEAR(p.z, moved.z, 1e-4f);
  EXPECT_LT(p.y, moved.y);
  EXPECT_GT(p.y, moved.y - 0.05f) << "one step of free fall from where the tween put it";
  EXPECT_LT(quaternion::angle(body.transform().rotation(), turned), 0.1f);
}

TEST_P(KinematicSwitch, BecomingKinematicStopsTheFallWhereTheBodyIs) {
  Rigidbody& body = dynamicBox("Falling", Vec3(0.0f, 10.0f, 0.0f));
  seconds(0.5f);
  const Vec3 before = body.transform().position();
  if (GetParam().byField) {
    body.isKinematic = true;
  } else {
    body.setKinematic(true);
  }
  seconds(0.5f);
  EXPECT_EQ(body.transform().position(), before);
  EXPECT_EQ(body.velocity(), Vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, KinematicSwitch,
                         ::testing::Values(SwitchCase{"ByCall", false}, SwitchCase{"ByFieldEdit", true}),
                         [](const ::testing::TestParamInfo<SwitchCase>& row) { return std::string(row.param.name); });

// --- Forces ----------------------------------------------------------------------------------------------------

TEST_F(RigidbodyTest, ConstantForceCancellingGravityHoldsAUnitMassStill) {
  Rigidbody& body = dynamicBox("Hover", Vec3(0.0f, 5.0f, 0.0f));
  body.mass = 1.0f;
  auto& force = body.sceneObject().addComponent<ConstantForce>();
  force.force = Vec3(0.0f, 9.81f, 0.0f);

  seconds(2.0f);
  EXPECT_NEAR(body.transform().position().y, 5.0f, 1e-3f);
  EXPECT_NEAR(body.velocity().y, 0.0f, 1e-3f);

  // Disabled, it stops acting from the next step.
  force.setEnabled(false);
  seconds(1.0f);
  EXPECT_LT(body.transform().position().y, 1.0f);
}

TEST_F(RigidbodyTest, RelativeConstantForceTurnsWithTheBody) {
  Rigidbody& body = dynamicBox("Rocket", Vec3(0.0f, 5.0f, 0.0f));
  body.useGravity = false;
  body.transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // forward is +X
  body.sceneObject().addComponent<ConstantForce>().relativeForce = Vec3(0.0f, 0.0f, 2.0f);
  seconds(1.0f);
  EXPECT_NEAR(body.velocity().x, 2.0f, 0.05f);
  EXPECT_NEAR(body.velocity().z, 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesScaleWithMassOrNot) {
  struct Row {
    ForceMode mode;
    float expectedSpeed;  // after one step, 2 kg, 10 units along +X
  };
  const Row rows[] = {
      {ForceMode::Force, 10.0f / 2.0f * kStep},
      {ForceMode::Acceleration, 10.0f * kStep},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  float x = 0.0f;
  for (const Row& row : rows) {
    Rigidbody& body = dynamicBox("Body", Vec3(x += 5.0f, 50.0f, 0.0f));
    body.mass = 2.0f;
    body.useGravity = false;
    frames(1);
    body.addForce(Vec3(10.0f, 0.0f, 0.0f), row.mode);
    frames(1);
    EXPECT_NEAR(body.velocity().x, row.expectedSpeed, 1e-3f) << static_cast<int>(row.mode);
  }
}

// --- Lifetime --------------------------------------------------------------------------------------------------

TEST_F(RigidbodyTest, DestroyingOrDeactivatingAnObjectRemovesItsBody) {
  floor();
  Rigidbody& crate = dynamicBox("Crate", Vec3(0.0f, 0.5f, 0.0f));
  ASSERT_EQ(physics.bodyCount(), 2);

  crate.sceneObject().setActive(false);
  EXPECT_EQ(physics.bodyCount(), 1);
  crate.sceneObject().setActive(true);
  EXPECT_EQ(physics.bodyCount(), 2);

  world.destroy(&crate.sceneObject());
  frames(1);
  EXPECT_EQ(physics.bodyCount(), 1);
  // Nothing left of it to hit.
  const auto hit = physics.raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, -1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Floor");
}

TEST_F(RigidbodyTest, RemovingTheRigidbodyLeavesAStaticColliderAndAddingItBackMakesItFall) {
  Rigidbody& crate = dynamicBox("Crate", Vec3(0.0f, 5.0f, 0.0f));
  SceneObject& object = crate.sceneObject();
  crate.setEnabled(false);
  seconds(0.5f);
  EXPECT_EQ(object.transform().position().y, 5.0f);
  EXPECT_EQ(physics.bodyCount(), 1);
  crate.setEnabled(true);
  seconds(0.5f);
  EXPECT_LT(object.transform().position().y, 5.0f);
}

TEST_F(RigidbodyTest, SecondColliderOnOneObjectIsReportedAndIgnored) {
  log::LogCapture log;
  SceneObject& object = box("Double", Vec3(0.0f), Vec3(1.0f));
  object.addComponent<SphereCollider>();
  EXPECT_EQ(physics.bodyCount(), 1);
  EXPECT_TRUE(log.contains("has 2 colliders; only the first is simulated"));
}

TEST(RigidbodyWithoutService, CallsReportTheMissingServiceAndReadZero) {
  log::LogCapture log;
  World world;
  world.createEmptyScene();
  SceneObject& object = world.createObject("Lonely");
  auto& body = object.addComponent<Rigidbody>();
  body.setVelocity(Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(body.velocity(), Vec3(0.0f));
  EXPECT_TRUE(log.contains("Rigidbody.setVelocity on Lonely"));
  EXPECT_TRUE(log.contains("this world has no PhysicsService"));

  // A service made later takes in what was already enabled.
  PhysicsService& physics = world.service<PhysicsService>();
  EXPECT_EQ(physics.bodyCount(), 1);
}

}  // namespace
}  // namespace engine
