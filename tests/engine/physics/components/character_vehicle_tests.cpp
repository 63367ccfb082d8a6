/*
 * Tests the character controller and wheel components through scene objects, with the simulation
 * behind them advanced by the scene fixture. Characters are moved once per frame and their
 * transforms are read back; cars are assembled from a rigidbody with wheel children and driven
 * through the torque and angle fields of the wheels. Both fixtures take their world, physics and
 * time-stepping helpers from the same base. Raycasts and body counts confirm that the simulation
 * agrees with the scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.hpp"
#include "engine/physics/components/character_controller.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/physics/components/wheel_collider.hpp"
#include "engine/scene/transform.hpp"
#include "physics_scene.hpp"

namespace engine {
namespace {

class CharacterTest : public ::testing::Test, public testing::PhysicsScene {
 protected:
  // Layer and position are set before the controller is added, so the tests do not depend on later
  // changes being picked up.
  CharacterController& character(const Vec3& position, int layer = 0) {
    SceneObject& object = world.createObject("Walker");
    object.setLayer(layer);
    object.transform().setPosition(position);
    return object.addComponent<CharacterController>();
  }
  // Frames of walking by `step` per frame with a constant downward pull, as a game script would.
  void walk(CharacterController& c, const Vec3& step, int count) {
    for (int i = 0; i < count; ++i) {
      // The downward part keeps the character pressed to the floor while it walks; in the air it
      // lowers it by 0.1 m per pass.
      c.move(step + Vec3(0.0f, -0.1f, 0.0f));
      frames(1);
    }
  }
};

TEST_F(CharacterTest, FallsUntilItStandsOnTheGroundThenStaysGroundedWhileWalking) {
  floor();  // |x|, |z| <= 10
  CharacterController& c = character(Vec3(0.0f, 3.0f, 0.0f));
  EXPECT_FALSE(c.isGrounded());

  // The centre has to drop from 3 to about 1, which takes some 20 of the 40 passes; the rest show
  // that it stays put.
  walk(c, Vec3(0.0f), 40);
  EXPECT_TRUE(c.isGrounded());
  // The capsule's centre is half its height above the floor (plus the skin gap); the transform follows it.
  EXPECT_NEAR(c.transform().position().y, 1.0f, 0.03f);

  walk(c, Vec3(0.1f, 0.0f, 0.0f), 50);
  EXPECT_TRUE(c.isGrounded());
  EXPECT_NEAR(c.transform().position().x, 5.0f, 0.05f);
  // Velocity is the distance moved divided by the step time, not a value the caller sets.
  EXPECT_NEAR(c.velocity().x, 0.1f / kStep, 0.1f);

  // Past the floor's edge at x = 10 there is nothing to stand on.
  walk(c, Vec3(0.2f, 0.0f, 0.0f), 40);
  // The walk aims for x = 5 + 40 * 0.2 = 13. About 15 passes lie beyond the edge and lower the
  // centre by up to 1.5 m, from 1 to below 0.
  EXPECT_FALSE(c.isGrounded());
  EXPECT_LT(c.transform().position().y, 0.0f);
}

TEST_F(CharacterTest, WallsStopItAndLowStepsAreClimbed) {
  floor();
  box("Wall", Vec3(3.0f, 1.5f, 0.0f), Vec3(1.0f, 3.0f, 10.0f));
  box("Step", Vec3(0.0f, 0.1f, 3.0f), Vec3(10.0f, 0.2f, 1.0f));
  CharacterController& c = character(Vec3(0.0f, 1.05f, 0.0f));
  walk(c, Vec3(0.1f, 0.0f, 0.0f), 40);
  // The wall is 1 m wide around x = 3, so its face is at 2.5, and the capsule radius is 0.5. The 4
  // m walk would otherwise end at x = 4.
  EXPECT_NEAR(c.transform().position().x, 2.5f - 0.5f, 0.05f) << "stopped by the wall's face";

  walk(c, Vec3(0.0f, 0.0f, 0.1f), 40);
  // The step spans z = 2.5 to 3.5 and is 0.2 m high; passing z = 3 shows that the character got
  // onto it and was not stopped at its edge.
  EXPECT_GT(c.transform().position().z, 3.0f);
  EXPECT_TRUE(c.isGrounded());
}

TEST_F(CharacterTest, TeleportingTheTransformMovesTheCapsuleAndRaysHitIt) {
  floor();
  CharacterController& c = character(Vec3(0.0f, 1.02f, 0.0f), 6);
  c.transform().setPosition(Vec3(4.0f, 1.02f, 4.0f));
  // If the capsule had stayed at its old place, this move would pull the transform back towards x
  // = 0.
  c.move(Vec3(0.0f, -0.05f, 0.0f));
  EXPECT_NEAR(c.transform().position().x, 4.0f, 1e-4f);
  // The mask selects only layer 6, the character's own, so the floor cannot be the hit.
  const auto hit = Physics::raycast(Vec3(4.0f, 5.0f, 4.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, 1 << 6);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->characterController.get(), &c);
  EXPECT_EQ(hit->object.get(), &c.sceneObject());
}

TEST_F(CharacterTest, DestroyingTheObjectRemovesTheCapsule) {
  CharacterController& c = character(Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(physics.characterCount(), 1);
  world.destroy(&c.sceneObject());
  frames(1);
  EXPECT_EQ(physics.characterCount(), 0);
  // This scene has no floor, so only a capsule left behind could be hit.
  EXPECT_FALSE(Physics::raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f)));
}

// --- Cars ------------------------------------------------------------------------------------------------------

class CarTest : public ::testing::Test, public testing::PhysicsScene {
 protected:
  // The road's top is at y = 0, and the road counts as one body in the body count checked below.
  CarTest() { box("Road", Vec3(0.0f, -0.5f, 0.0f), Vec3(200.0f, 1.0f, 200.0f)); }

  // Builds the chassis first, then adds up to four wheels as its children. wheelCount must not
  // exceed 4, the size of the tables below. With 3, corners 3, 0 and 2 are made and wheels[1]
  // stays null.
  Rigidbody& car(int wheelCount = 4) {
    SceneObject& body = world.createObject("Car");
    body.transform().setPosition(Vec3(0.0f, 1.2f, 0.0f));
    body.addComponent<BoxCollider>().size = Vec3(1.8f, 0.8f, 4.0f);
    Rigidbody& rigidbody = body.addComponent<Rigidbody>();
    rigidbody.mass = 800.0f;
    const Vec3 corners[] = {{-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};
    // Listed out of the simulation's order, to show the wheels are sorted by where they are.
    const int order[] = {3, 0, 2, 1};
    for (int i = 0; i < wheelCount; ++i) {
      SceneObject& wheel = world.createObject("Wheel" + std::to_string(order[i]));
      wheel.transform().setParent(&body.transform(), false);
      // Set after parenting, so the corner is taken in the car's own axes.
      wheel.transform().setLocalPosition(corners[order[i]]);
      wheels[order[i]] = &wheel.addComponent<WheelCollider>();
    }
    return rigidbody;
  }

  // Indexed by corner and not by creation order: 0 and 1 are front left and right, 2 and 3 rear
  // left and right.
  WheelCollider* wheels[4] = {};
};

TEST_F(CarTest, FourWheelsOnARigidbodyMakeACarThatDrivesAndSteers) {
  Rigidbody& body = car();
  // Gives the car time to drop from 1.2 m and settle before it is measured.
  seconds(1.5f);
  for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());
  const float restingY = body.transform().position().y;
  // The chassis box is 0.8 m high, so lying on the road would put its centre at 0.4.
  EXPECT_GT(restingY, 0.5f) << "held up by the suspension, not lying on the road";

  wheels[2]->motorTorque = 600.0f;  // rear wheels drive
  wheels[3]->motorTorque = 600.0f;
  seconds(2.0f);
  // Taken before steering, so the sideways check below measures only what the turn adds.
  const Vec3 straight = body.transform().position();
  EXPECT_GT(straight.z, 2.0f);
  EXPECT_NEAR(straight.x, 0.0f, 0.2f);

  wheels[0]->steerAngle = 25.0f;  // front wheels turn right (+X)
  wheels[1]->steerAngle = 25.0f;
  seconds(2.0f);
  EXPECT_GT(body.transform().position().x, straight.x + 0.5f);

  Vec3 position;
  Quat rotation;
  ASSERT_TRUE(wheels[0]->getWorldPose(position, rotation));
  // The front-left wheel is to the left of and ahead of the chassis centre, in the car's own axes.
  const Vec3 local = glm::inverse(body.transform().rotation()) * (position - body.transform().position());
  EXPECT_LT(local.x, 0.0f);
  EXPECT_GT(local.z, 1.0f);
}

TEST_F(CarTest, BrakesStopARollingCar) {
  Rigidbody& body = car();
  seconds(1.0f);
  // Stopping from 8 m/s within the 3 s below takes an average of about 2.7 m/s².
  body.setVelocity(Vec3(0.0f, 0.0f, 8.0f));
  for (WheelCollider* w : wheels) w->brakeTorque = 3000.0f;
  seconds(3.0f);
  EXPECT_LT(glm::length(body.velocity()), 0.3f);
}

TEST_F(CarTest, OtherThanFourWheelsLeaveAPlainBodyWithAWarning) {
  log::LogCapture log;
  car(3);
  // The road and the chassis: the rigidbody still exists without its wheels being simulated.
  EXPECT_EQ(physics.bodyCount(), 2);
  EXPECT_TRUE(log.contains("has 3 wheels; a car needs exactly 4"));
  Vec3 position;
  Quat rotation;
  EXPECT_FALSE(wheels[0]->getWorldPose(position, rotation));
  // Even when it returns false, the call fills in the position, using the wheel's own transform.
  EXPECT_EQ(position, wheels[0]->transform().position());
}

}  // namespace
}  // namespace engine
