#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.hpp"
#include "engine/physics/bullet/physics_world.hpp"

namespace engine::physics {
namespace {

constexpr float kDt = 0.02f;

// The default car, settled on a large floor whose top is at y = 0.
struct CarOnFloor : ::testing::Test {
  PhysicsWorld world;
  BodyHandle floor =
      world.createBody({.shape = Shape::box({500, 0.5f, 500}), .mass = 0, .friction = 1, .position = {0, -0.5f, 0}});
  VehicleDesc desc = [] {
    VehicleDesc d;
    d.chassis.position = {0, 1.2f, 0};
    return d;
  }();
  VehicleHandle car = world.createVehicle(desc);
  BodyHandle body = world.chassis(car);

  void SetUp() override {
    ASSERT_TRUE(world.isValid(car));
    run(50);
  }
  void run(int steps) {
    for (int i = 0; i < steps; ++i) world.step(kDt);
  }
  void setDrive(float motor, float brake) {
    for (int wheel : {kRearLeft, kRearRight}) world.setMotorTorque(car, wheel, motor);
    for (int wheel = 0; wheel < kWheelCount; ++wheel) world.setBrakeTorque(car, wheel, brake);
  }
};

TEST_F(CarOnFloor, SettlesOnAllFourWheelsWithWheelsOnTheGround) {
  // Bullet's wheels push the chassis up after it integrates, so at rest it reads g * dt of upward velocity that
  // the next step's gravity cancels: judge the rest by the pose instead.
  const Vec3 centre = world.position(body);
  run(10);
  EXPECT_NEAR(glm::length(world.position(body) - centre), 0.0f, 5e-3f);
  EXPECT_NEAR(world.forwardSpeed(car), 0.0f, 0.01f);
  for (int wheel = 0; wheel < kWheelCount; ++wheel) {
    EXPECT_TRUE(world.isWheelGrounded(car, wheel)) << wheel;
    const Pose pose = world.wheelPose(car, wheel);
    const Vec3 attached = desc.wheels[static_cast<std::size_t>(wheel)].connectionPoint;
    EXPECT_NEAR(pose.position.x - centre.x, attached.x, 0.02f) << wheel;
    EXPECT_NEAR(pose.position.z - centre.z, attached.z, 0.02f) << wheel;
    EXPECT_NEAR(pose.position.y, desc.wheels[0].radius, 0.02f) << wheel;  // Resting on the ground.
    // Straight and not spinning: the chassis' own axes.
    EXPECT_NEAR(glm::length(pose.rotation * Vec3(1, 0, 0) - Vec3(1, 0, 0)), 0.0f, 0.02f) << wheel;
    EXPECT_NEAR(glm::length(pose.rotation * Vec3(0, 0, 1) - Vec3(0, 0, 1)), 0.0f, 0.02f) << wheel;
  }
}

TEST_F(CarOnFloor, MotorTorqueAcceleratesItAndTheBrakeStopsIt) {
  setDrive(600.0f, 0.0f);  // 1500 N per rear wheel on an 800 kg car: about 3.75 m/s^2.
  run(100);
  const float topSpeed = world.forwardSpeed(car);
  EXPECT_GT(topSpeed, 6.0f);
  EXPECT_LT(topSpeed, 8.0f);
  EXPECT_GT(world.position(body).z, 5.0f);
  EXPECT_NEAR(world.position(body).x, 0.0f, 0.1f);

  // Coasting barely slows it...
  setDrive(0.0f, 0.0f);
  run(50);
  EXPECT_GT(world.forwardSpeed(car), topSpeed - 1.0f);

  // ...braking stops it, and it stays stopped.
  setDrive(0.0f, 1500.0f);
  run(150);
  EXPECT_NEAR(world.forwardSpeed(car), 0.0f, 0.05f);
  const float stoppedAt = world.position(body).z;
  run(50);
  EXPECT_NEAR(world.position(body).z, stoppedAt, 0.02f);
}

TEST_F(CarOnFloor, BrakedWheelsIgnoreMotorTorque) {
  for (int wheel = 0; wheel < kWheelCount; ++wheel) world.setMotorTorque(car, wheel, 600.0f);
  for (int wheel = 0; wheel < kWheelCount; ++wheel) world.setBrakeTorque(car, wheel, 500.0f);
  run(50);
  EXPECT_NEAR(world.forwardSpeed(car), 0.0f, 0.05f);
}

TEST_F(CarOnFloor, NegativeTorqueReverses) {
  setDrive(-400.0f, 0.0f);
  run(100);
  EXPECT_LT(world.forwardSpeed(car), -3.0f);
  EXPECT_LT(world.position(body).z, -3.0f);
}

TEST_F(CarOnFloor, PositiveSteerAngleTurnsRight) {
  for (int wheel : {kFrontLeft, kFrontRight}) world.setSteerAngle(car, wheel, 15.0f);
  // The steered wheel's axle turns with it: rotating +Z towards +X turns +X towards -Z.
  const float angle = glm::radians(15.0f);
  const Pose front = world.wheelPose(car, kFrontLeft);
  EXPECT_NEAR(glm::length(front.rotation * Vec3(1, 0, 0) - Vec3(std::cos(angle), 0, -std::sin(angle))), 0.0f, 0.02f);
  const Pose rear = world.wheelPose(car, kRearLeft);
  EXPECT_NEAR(glm::length(rear.rotation * Vec3(1, 0, 0) - Vec3(1, 0, 0)), 0.0f, 0.02f);

  setDrive(400.0f, 0.0f);
  run(150);
  EXPECT_GT(world.position(body).x, 2.0f);
  // Heading turned clockwise seen from above: forward now has a +X part.
  EXPECT_GT((world.rotation(body) * Vec3(0, 0, 1)).x, 0.3f);
}

TEST_F(CarOnFloor, ChassisGoesWithTheVehicleOnly) {
  log::LogCapture capture;
  world.destroyBody(body);
  EXPECT_TRUE(world.isValid(body));
  EXPECT_TRUE(capture.contains("destroy the vehicle instead"));
  world.destroyVehicle(car);
  EXPECT_FALSE(world.isValid(car));
  EXPECT_FALSE(world.isValid(body));
  run(5);  // Nothing left dangling in the world.
}

TEST_F(CarOnFloor, WheelIndexOutOfRangeIsAnError) {
  log::LogCapture capture;
  world.setMotorTorque(car, 4, 100.0f);
  world.setSteerAngle(car, -1, 10.0f);
  EXPECT_EQ(capture.countContaining("is not in 0..3"), 2);
}

}  // namespace
}  // namespace engine::physics
