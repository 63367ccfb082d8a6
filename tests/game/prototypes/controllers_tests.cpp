/*
 * Tests the prototype movement scripts in a world without a window, where a test advances time by
 * hand and reads positions, speeds and log messages back. The fixture installs its own Input as
 * the current one; its helpers begin an input frame and then tick the world, so a script sees a
 * key the test has put down until the test lifts it. Derived fixtures add a ground with physics, a
 * four-wheeled car and way-point paths. Some tests call a script's method directly instead of
 * going through input. The world owns the objects, so the references held here are for setup and
 * inspection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/components/character_controller.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/physics_service.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/components/wheel_collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/spline_path.hpp"
#include "game/prototypes/CarController.hpp"
#include "game/prototypes/CharacterMovement.hpp"
#include "game/prototypes/EditorPathScript.hpp"
#include "game/prototypes/Minion.hpp"
#include "game/prototypes/MoveOnPathScript.hpp"
#include "game/prototypes/RunnerMovement.hpp"
#include "game/prototypes/SimplyControls.hpp"
#include "game/prototypes/TransformFollower.hpp"
#include "support/registered_types.hpp"

using engine::Key;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kFrame = 0.02f;  // one physics step per frame

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  // Compares the length of the difference, not each component, and a distance equal to the
  // tolerance still passes. Returning an AssertionResult lets EXPECT_TRUE print both points when
  // they differ.
  if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// A headless world whose frames last one physics step, with an Input the controllers read through
// engine::CurrentInput::get(), fed as a host feeds it.
class ControllersTest : public ::testing::Test {
 protected:
  // install returns the input that was current before, which the destructor puts back so that the
  // engine does not keep a pointer to this fixture's input after it is gone. input is declared
  // before previous and is therefore already constructed when its address is passed here.
  ControllersTest() : previous(engine::CurrentInput::install(&input)) {
    tests::registerAllTypes();
    engine::log::setConsoleEnabled(false);
    // Tests that build inactive objects pass *world.activeScene(), so a scene has to be there
    // before the test body starts.
    world.createEmptyScene("Prototypes");
  }
  ~ControllersTest() override { engine::CurrentInput::install(previous); }

  // Static, because world is initialised from it before the constructor body runs. With
  // firstFrameTime equal to kFrame the first tick counts as long as the later ones, so distances
  // such as speed * kFrame hold from the first frame on.
  static engine::WorldSettings settings() {
    engine::WorldSettings s;
    s.firstFrameTime = kFrame;
    return s;
  }
  // Advances count * 0.02 s, so 50 frames are one second. A key put down earlier with onKeyDown
  // stays held through all of them until onKeyUp.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      input.beginFrame(kFrame);
      world.tick(kFrame);
    }
  }
  // One frame in which the key goes down (events come after the frame's start, as the host feeds them).
  void frameWithPress(Key key) {
    input.beginFrame(kFrame);
    input.onKeyDown(key);
    world.tick(kFrame);
    // Lifted only after the tick: the scripts have seen the key down in this one frame and find it
    // up in the next.
    input.onKeyUp(key);
  }
  SceneObject& object(const std::string& name, const Vec3& position = Vec3(0.0f)) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    return o;
  }

  // The declaration order matters. input has to exist before the constructor installs it, and as
  // members are destroyed in reverse, log and world go before the input they worked with. log
  // comes last, so it captures only what is logged after the world has been built.
  engine::Input input;
  const engine::Input* previous;
  engine::World world{settings()};
  engine::log::LogCapture log;
};

// --- CharacterMovement and Minion -------------------------------------------------------------------------------

TEST_F(ControllersTest, CharacterMovementWithoutInputStaysAndKeepsItsHeadingAndMemory) {
  SceneObject& guide = object("Guide");
  CharacterMovement& mover = object("Runner", Vec3(1.0f, 0.0f, 2.0f)).addComponent<CharacterMovement>();
  // The guide is set so that the stillness comes from the missing input and not from a missing
  // reference.
  mover.pathMinionPlayer = &guide.transform();
  mover.transform().setRotation(engine::quaternion::fromEuler(0.0f, 30.0f, 0.0f));
  const engine::Quat heading = mover.transform().rotation();
  frames(20);
  EXPECT_EQ(mover.transform().position(), Vec3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(mover.transform().rotation(), heading);
  // The runner stands at (1, 0, 2), so a zero here shows that idle frames do not record the
  // position.
  EXPECT_EQ(mover.m_v3LastCharacterPosition, Vec3(0.0f));
}

TEST_F(ControllersTest, CharacterMovementMovesInTheGuidesFrameAndUndoesAStepOutOfItsRange) {
  SceneObject& guide = object("Guide", Vec3(10.0f, 0.0f, 0.0f));
  guide.transform().setRotation(engine::quaternion::fromEuler(0.0f, 90.0f, 0.0f));  // forward = +X, right = -Z
  CharacterMovement& mover = object("Runner", Vec3(10.0f, 0.0f, 0.0f)).addComponent<CharacterMovement>();
  mover.pathMinionPlayer = &guide.transform();
  // The limits apply to x in the guide's space. With the guide turned by 90 degrees, local x = 1
  // lies at world z = -1.
  mover.limitXMin = -1.0f;
  mover.limitXMax = 1.0f;

  input.onKeyDown(Key::Up);
  // 30 frames are 0.6 s, enough for the axis to ramp up and carry the runner more than half a unit
  // along +X.
  frames(30);
  const Vec3 ahead = mover.transform().position();
  EXPECT_GT(ahead.x, 10.5f) << "forward is the guide's";
  EXPECT_NEAR(ahead.z, 0.0f, 1e-4f);
  EXPECT_NEAR(mover.transform().eulerAngles().y, 90.0f, 0.01f) << "faces its move";
  EXPECT_GT(mover.GetSpeedCharacter(), 0.0f);
  input.onKeyUp(Key::Up);
  frames(30);  // the axis falls back to 0

  // Sideways to the guide's right (-Z): allowed up to x = 1 in the guide's space, then each step is undone whole.
  input.onKeyDown(Key::D);
  // A frame that leaves z exactly unchanged is taken as the undone step, which relies on the old
  // position being restored without rounding. The bound of 200 frames, 4 s, ends the loop if no
  // step is refused.
  float lastZ = mover.transform().position().z;
  bool undone = false;
  for (int i = 0; i < 200 && !undone; ++i) {
    frames(1);
    const float z = mover.transform().position().z;
    undone = z == lastZ;
    lastZ = z;
  }
  ASSERT_TRUE(undone);
  EXPECT_GT(mover.transform().position().z, -1.0f) << "not clamped to the edge: the last step was taken back";
  // One step is shorter than 0.2 units here, so the last accepted place has to lie between -0.8
  // and the edge at -1.
  EXPECT_LT(mover.transform().position().z, -0.8f);
  EXPECT_GT(mover.m_v3RelativePositionFromMinion.x, 1.0f) << "the refused place is what it remembers";
}

TEST_F(ControllersTest, MinionSticksToTheClosestPointOfItsLoopAndJudgesTheRoadEdgeInclusively) {
  SceneObject& road = object("Road");
  engine::SplinePath& spline = road.addComponent<engine::SplinePath>();
  // A square of side 40 whose last point joins the first again. The order sets the road's
  // direction: from (20, 0, -20) to (20, 0, 20) it runs along +Z, which the forward check below
  // relies on.
  spline.points = {{20, 0, -20}, {20, 0, 20}, {-20, 0, 20}, {-20, 0, -20}};
  // 5 units beside the road and 3 above it, so the guide has to project the runner onto the spline
  // instead of copying its position.
  SceneObject& runner = object("Runner", Vec3(25.0f, 3.0f, 0.0f));
  Minion& minion = object("Minion").addComponent<Minion>();
  minion.path = &spline;
  minion.target = &runner.transform();
  frames(1);
  // The spline's own answer is the reference, which keeps the test independent of how the curve
  // runs between its points.
  const engine::PathPoint expected = spline.path().closestPoint(runner.transform().position());
  EXPECT_TRUE(near(minion.transform().position(), expected.position));
  EXPECT_TRUE(near(minion.transform().forward(), Vec3(0, 0, 1), 0.02f)) << "looks along the road";
  EXPECT_NEAR(minion.transform().eulerAngles().z, 0.0f, 1e-3f);

  // The runner walks past the closing point: the guide follows it round the loop.
  runner.transform().setPosition(Vec3(21.0f, 0.0f, -21.0f));
  frames(1);
  // The nearest place is the corner where the loop closes. The tolerance of 0.3 lets the closest
  // point lie a little before or after the corner itself.
  EXPECT_TRUE(near(minion.transform().position(), Vec3(20, 0, -20), 0.3f));

  // The road edge at +-9 in the guide's space is still on the road.
  minion.m_fWidthRoad = 9.0f;
  const Transform& m = minion.transform();
  // transformPoint turns an offset in the guide's space into a world point, so the edge is tested
  // at 9 and 9.01 units sideways whichever way the guide faces.
  EXPECT_FALSE(minion.ItsOutOfTheRoad(m.transformPoint(Vec3(9.0f, 0.0f, 0.0f))));
  EXPECT_FALSE(minion.ItsOutOfTheRoad(m.transformPoint(Vec3(-9.0f, 0.0f, 0.0f))));
  EXPECT_TRUE(minion.ItsOutOfTheRoad(m.transformPoint(Vec3(9.01f, 0.0f, 0.0f))));
  EXPECT_TRUE(minion.ItsOutOfTheRoad(m.transformPoint(Vec3(-9.01f, 0.0f, 0.0f))));
  // ItsOutOfTheRoad also stores the judged point in the guide's space; this is the value left by
  // the last call above.
  EXPECT_NEAR(minion.m_v3RelativePositionFromMinion.x, -9.01f, 1e-3f);
}

TEST_F(ControllersTest, AMinionWithoutAPathOrTargetReportsOnceAndStays) {
  // Lost has a target but no path; EmptyRoad has a path without points and no target. EmptyRoad is
  // expected to report its missing target and not its path as well, so each message is counted
  // once over the five frames.
  Minion& lost = object("Lost", Vec3(1.0f, 2.0f, 3.0f)).addComponent<Minion>();
  lost.target = &object("Runner").transform();
  Minion& emptyRoad = object("EmptyRoad", Vec3(4.0f, 5.0f, 6.0f)).addComponent<Minion>();
  emptyRoad.path = &object("Road").addComponent<engine::SplinePath>();
  frames(5);
  EXPECT_EQ(log.countContaining("no path, or a path without points"), 1);
  EXPECT_EQ(log.countContaining("no target"), 1);
  EXPECT_EQ(lost.transform().position(), Vec3(1.0f, 2.0f, 3.0f));
}

// --- TransformFollower -------------------------------------------------------------------------------------------

TEST_F(ControllersTest, FollowerTakesTheOffsetInTheTargetsSpaceAndLooksAtItsPoint) {
  SceneObject& car = object("Car", Vec3(5.0f, 0.0f, 5.0f));
  car.transform().setRotation(engine::quaternion::fromEuler(0.0f, 90.0f, 0.0f));
  TransformFollower& camera = object("Camera").addComponent<TransformFollower>();
  camera.target = &car.transform();
  camera.targetLookAt = &car.transform();
  camera.offsetPosition = Vec3(0.0f, 3.0f, -6.0f);
  camera.offsetRotation = Vec3(0.0f, 1.0f, 0.0f);
  frames(1);
  EXPECT_TRUE(near(camera.transform().position(), Vec3(-1.0f, 3.0f, 5.0f)));  // behind: -6 along the car's +X
  // The point looked at is the car's position plus offsetRotation, (5, 1, 5). Seen from (-1, 3, 5)
  // that gives the direction (6, -2, 0).
  EXPECT_TRUE(near(camera.transform().forward(), glm::normalize(Vec3(6.0f, -2.0f, 0.0f)), 1e-4f));

  camera.offsetPositionSpace = FollowerSpace::World;
  camera.lookAt = false;
  frames(1);
  // In world space the car's rotation no longer turns the offset: (5, 0, 5) + (0, 3, -6) = (5, 3,
  // -1).
  EXPECT_TRUE(near(camera.transform().position(), Vec3(5.0f, 3.0f, -1.0f)));
  // Without lookAt the camera takes over the target's rotation, and offsetRotation does not turn
  // it any further.
  EXPECT_NEAR(engine::quaternion::angle(camera.transform().rotation(), car.transform().rotation()), 0.0f, 1e-3f);
}

TEST_F(ControllersTest, FollowerWithoutATargetWarnsEveryFrameAndWithoutALookTargetOnlyMoves) {
  TransformFollower& idle = object("Idle", Vec3(1.0f, 1.0f, 1.0f)).addComponent<TransformFollower>();
  frames(3);
  // One warning a frame, so three in three frames, unlike the scripts here that report a missing
  // reference once.
  EXPECT_EQ(log.countContaining("Missing target ref !"), 3);
  EXPECT_EQ(idle.transform().position(), Vec3(1.0f, 1.0f, 1.0f));

  idle.target = &object("Car", Vec3(0.0f, 0.0f, 10.0f)).transform();
  idle.offsetPositionSpace = FollowerSpace::World;
  const engine::Quat before = idle.transform().rotation();
  frames(1);
  // A missing look-at target stops only the turning: the position is still taken over in the same
  // frame, while the rotation stays exactly as it was.
  EXPECT_EQ(idle.transform().position(), Vec3(0.0f, 0.0f, 10.0f));
  EXPECT_EQ(idle.transform().rotation(), before);
  EXPECT_TRUE(log.contains("Missing look-at target ref !"));
}

// --- RunnerMovement ----------------------------------------------------------------------------------------------

TEST_F(ControllersTest, RunnerGoesBackwardOnlyWhenAllowedOrWhenItTurnsToItsInput) {
  struct Case {
    bool canGoBackward;
    bool lookAtDirection;
    bool movesBack;
  };
  // Either flag alone is enough to let the runner go back; only with both false does Move ignore
  // an input of y = -1.
  const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
  SceneObject& road = object("Road");
  for (const Case& c : cases) {
    RunnerMovement& runner = object("Runner").addComponent<RunnerMovement>();
    runner.m_Tpath = &road.transform();
    runner.canGoBackward = c.canGoBackward;
    runner.lookAtDirection = c.lookAtDirection;
    frames(1);  // the first frame: the frame time is the world's
    runner.Move(engine::Vec2(0.0f, -1.0f));
    // At 5 units a second one frame covers 5 * 0.02 = 0.1, here towards -Z.
    EXPECT_NEAR(runner.transform().position().z, c.movesBack ? -5.0f * kFrame : 0.0f, 1e-5f)
        << c.canGoBackward << c.lookAtDirection;
    // Destroyed at once, so that the next case's frame runs with its own runner alone.
    world.destroyNow(&runner.sceneObject());
  }
}

TEST_F(ControllersTest, RunnerNeedsMoreThanTheMinimumInputAndCutsTheFrameTimeAtOneSecond) {
  SceneObject& road = object("Road");
  road.transform().setRotation(engine::quaternion::fromEuler(0.0f, 90.0f, 0.0f));  // forward +X, right -Z
  RunnerMovement& runner = object("Runner").addComponent<RunnerMovement>();
  runner.m_Tpath = &road.transform();
  frames(1);
  runner.Move(engine::Vec2(0.1f, 0.0f));  // exactly the minimum: not above it
  EXPECT_EQ(runner.transform().position(), Vec3(0.0f));
  runner.Move(engine::Vec2(0.6f, 0.8f));
  // The input's y goes along the road's forward (+X) and its x along the road's right (-Z): 5 *
  // 0.02 * (0.8, 0, -0.6) = (0.08, 0, -0.06).
  EXPECT_TRUE(near(runner.transform().position(), Vec3(0.8f * 5.0f, 0.0f, -0.6f * 5.0f) * kFrame));
  // atan2(0.6, 0.8) is about 36.87 degrees once converted from radians. The heading comes from the
  // joystick alone: the road's own 90 degrees are not added.
  EXPECT_NEAR(runner.transform().eulerAngles().y, std::atan2(0.6f, 0.8f) * 57.29578f, 1e-3f) << "joystick heading";

  // Raising the engine's cap above 2 s lets the long frame reach the runner, so the cut to 1 s is
  // the runner's own: 5 units a second for 1 s gives 5 units along the road.
  engine::Time::setMaximumFrameTime(3.0f);
  input.beginFrame(2.0f);
  world.tick(2.0f);
  const Vec3 before = runner.transform().position();
  runner.Move(engine::Vec2(0.0f, 1.0f));
  EXPECT_TRUE(near(runner.transform().position() - before, Vec3(5.0f, 0.0f, 0.0f))) << "2 s of frame cut to 1";

  runner.canMove = false;
  runner.Move(engine::Vec2(0.0f, 1.0f));
  // before was read ahead of the previous Move, so a difference still at 5 means that the disabled
  // runner added nothing.
  EXPECT_TRUE(near(runner.transform().position() - before, Vec3(5.0f, 0.0f, 0.0f)));
}

TEST_F(ControllersTest, RunnerWithoutAJoystickReportsOnce) {
  RunnerMovement& runner = object("Runner").addComponent<RunnerMovement>();
  // The path is set, which leaves the joystick as the missing reference.
  runner.m_Tpath = &object("Road").transform();
  frames(4);
  EXPECT_EQ(log.countContaining("no joystick"), 1);
}

// --- Physics: SimplyControls, CarController ----------------------------------------------------------------------

class PhysicsControllersTest : public ControllersTest {
 protected:
  PhysicsControllersTest() {
    // The box is 1 thick and centred at y = -0.5, so its top surface lies at y = 0. Its 400 units
    // a side leave room for the car to accelerate and brake.
    SceneObject& ground = object("Ground", Vec3(0.0f, -0.5f, 0.0f));
    ground.addComponent<engine::BoxCollider>().size = Vec3(400.0f, 1.0f, 400.0f);
  }
  // Fetched while the members are initialised, ahead of the constructor body, so the service is
  // there before the ground's collider is added.
  engine::PhysicsService& physics = world.service<engine::PhysicsService>();
};

TEST_F(PhysicsControllersTest, SimplyControlsReusesItsControllerAndJumpsOnlyFromTheGround) {
  // Created inactive and activated once both components are in place, so that SimplyControls
  // starts with the authored CharacterController already beside it. The two checks after
  // activation then show that it takes that one and adds no second.
  SceneObject& walker = world.createObjectInScene(*world.activeScene(), "Walker", false);
  walker.transform().setPosition(Vec3(0.0f, 1.5f, 0.0f));
  engine::CharacterController& authored = walker.addComponent<engine::CharacterController>();
  SimplyControls& controls = walker.addComponent<SimplyControls>();
  walker.setActive(true);
  EXPECT_EQ(controls.controller.get(), &authored);
  EXPECT_EQ(walker.getComponents<engine::CharacterController>().size(), 1u);

  // 1.2 s for the walker to drop from its start at 1.5 and settle. The resting height is then
  // measured, not assumed, because the controller's shape decides how high its origin stands.
  frames(60);
  ASSERT_TRUE(controls.groundedPlayer);
  const float ground = walker.transform().position().y;

  frameWithPress(Key::Space);
  float peak = ground;
  bool pressedInAir = false;
  for (int i = 0; i < 80; ++i) {
    frames(1);
    peak = std::max(peak, walker.transform().position().y);
    if (i == 10) {
      // A press in the air changes nothing.
      ASSERT_FALSE(controls.groundedPlayer);
      const float speed = controls.playerVelocity.y;
      frameWithPress(Key::Space);
      // Gravity alone changes the speed during this frame, by 9.81 * 0.02 = 0.196. A second jump
      // would have replaced the speed with an upward one.
      EXPECT_NEAR(controls.playerVelocity.y, speed - 9.81f * kFrame, 1e-4f);
      pressedInAir = true;
    }
  }
  EXPECT_TRUE(pressedInAir);
  // sqrt(3 g h) rises 1.5 h.
  EXPECT_NEAR(peak - ground, 1.5f * controls.jumpHeight, 0.1f);
  // More than 1.6 s after take-off the walker has landed again.
  EXPECT_TRUE(controls.groundedPlayer);

  input.onKeyDown(Key::Right);
  frames(50);
  EXPECT_GT(walker.transform().position().x, 1.0f);
  EXPECT_TRUE(near(walker.transform().forward(), Vec3(1, 0, 0), 1e-3f));
}

class CarControllerTest : public PhysicsControllersTest {
 protected:
  // Builds a complete car and returns its controller. The body stays inactive until the Rigidbody,
  // the forces and all wheel references are set, so the controller does not start on a half-built
  // car. It is dropped from y = 1.2, so a test lets some frames pass before it measures anything
  // at rest.
  CarController& car() {
    SceneObject& body = world.createObjectInScene(*world.activeScene(), "Car", false);
    body.transform().setPosition(Vec3(0.0f, 1.2f, 0.0f));
    body.addComponent<engine::BoxCollider>().size = Vec3(1.8f, 0.8f, 4.0f);
    body.addComponent<engine::Rigidbody>().mass = 800.0f;
    CarController& controller = body.addComponent<CarController>();
    controller.motorForce = 900.0f;
    controller.breakForce = 3000.0f;
    controller.maxSteerAngle = 30.0f;
    // Front left, front right, rear left, rear right, with +Z as the front. The two pointer arrays
    // below keep the same order, so index i gives one wheel its place, its collider reference and
    // its model.
    const Vec3 corners[] = {{-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};
    engine::Ref<engine::WheelCollider>* colliders[] = {
        &controller.frontLeftWheelCollider, &controller.frontRightWheelCollider, &controller.rearLeftWheelCollider,
        &controller.rearRightWheelCollider};
    engine::Ref<Transform>* models[] = {&controller.frontLeftWheelTransform, &controller.frontRightWheeTransform,
                                        &controller.rearLeftWheelTransform, &controller.rearRightWheelTransform};
    for (int i = 0; i < 4; ++i) {
      // The wheel with its collider and the visible model are two separate children of the body,
      // so a model moves relative to the body only if the controller copies the wheel's pose to
      // it.
      SceneObject& wheel = world.createObject("Wheel" + std::to_string(i));
      wheel.transform().setParent(&body.transform(), false);
      wheel.transform().setLocalPosition(corners[i]);
      *colliders[i] = &wheel.addComponent<engine::WheelCollider>();
      SceneObject& model = world.createObject("Model" + std::to_string(i));
      model.transform().setParent(&body.transform(), false);
      *models[i] = &model.transform();
    }
    body.setActive(true);
    return controller;
  }
  // The length of the whole velocity: falling and sliding count like driving, and the direction is
  // lost.
  float speed(const CarController& c) { return glm::length(c.getComponent<engine::Rigidbody>()->velocity()); }
};

TEST_F(CarControllerTest, GainsSpeedUnderTorqueStopsUnderTheBrakeAndItsWheelModelsFollow) {
  CarController& c = car();
  frames(50);
  EXPECT_LT(speed(c), 0.2f) << "at rest without input";

  input.onKeyDown(Key::W);
  frames(50);
  const float after1 = speed(c);
  // A second sample one second later shows that the torque keeps accelerating the car and was not
  // a single push.
  frames(50);
  const float after2 = speed(c);
  EXPECT_GT(after1, 1.0f);
  EXPECT_GT(after2, after1 + 0.5f) << "still gaining";
  EXPECT_NEAR(c.verticalInput, 1.0f, 1e-6f);
  EXPECT_EQ(c.frontLeftWheelCollider->motorTorque, 900.0f);
  EXPECT_EQ(c.rearLeftWheelCollider->motorTorque, 0.0f) << "front-wheel drive";
  EXPECT_GT(c.transform().position().z, 1.0f);

  Vec3 position;
  engine::Quat rotation;
  // Asks the collider for the wheel's current pose in world space, the reference for where the
  // controller should have put the model.
  c.frontLeftWheelCollider->getWorldPose(position, rotation);
  EXPECT_TRUE(near(c.frontLeftWheelTransform->position(), position, 0.05f)) << "models follow their colliders";

  input.onKeyUp(Key::W);
  // Both key changes are made before the next frame, so a single tick is enough for isBreaking and
  // the full brake force to show.
  input.onKeyDown(Key::Space);
  frames(1);
  EXPECT_TRUE(c.isBreaking);
  EXPECT_EQ(c.currentbreakForce, 3000.0f);
  const float braking = speed(c);
  // Braking is judged against the speed at its start: below half of it after 2 s, and nearly at
  // rest after 5 s in all.
  frames(100);
  EXPECT_LT(speed(c), braking / 2.0f);
  frames(150);
  EXPECT_LT(speed(c), 0.3f) << "from " << after2;
  input.onKeyUp(Key::Space);
  frames(1);
  // Releasing Space has to write a zero to the wheels, or the last brake torque would go on
  // holding the car.
  EXPECT_EQ(c.rearRightWheelCollider->brakeTorque, 0.0f);
}

TEST_F(CarControllerTest, SteersBothFrontWheelsByTheHorizontalAxis) {
  CarController& c = car();
  input.onKeyDown(Key::A);
  // The axis takes time to ramp up, and 1.2 s lets it reach -1. The steer angle is then the axis
  // times maxSteerAngle: -1 * 30 = -30.
  frames(60);
  EXPECT_NEAR(c.horizontalInput, -1.0f, 1e-6f);
  EXPECT_EQ(c.currentSteerAngle, -30.0f);
  EXPECT_EQ(c.frontLeftWheelCollider->steerAngle, -30.0f);
  EXPECT_EQ(c.frontRightWheelCollider->steerAngle, -30.0f);
  EXPECT_EQ(c.rearLeftWheelCollider->steerAngle, 0.0f);
}

// --- MoveOnPathScript ----------------------------------------------------------------------------------------------

class WayPointTest : public ControllersTest {
 protected:
  // Creates the object under the name Path, by which the follower finds it, with one child per
  // point. path_objs keeps the order of the list, and that order is the order of travel. An empty
  // list gives a path without way points.
  EditorPathScript& path(std::initializer_list<Vec3> points) {
    SceneObject& p = object("Path");
    EditorPathScript& script = p.addComponent<EditorPathScript>();
    int i = 0;
    for (const Vec3& point : points) {
      SceneObject& w = object("Point" + std::to_string(i++), point);
      w.transform().setParent(&p.transform());
      script.path_objs.emplace_back(&w.transform());
    }
    return script;
  }
  // Assigns no path: the follower looks it up by itself, so a test that wants one calls path()
  // before the follower's first frame.
  MoveOnPathScript& follower(float speed) {
    MoveOnPathScript& f = object("Follower").addComponent<MoveOnPathScript>();
    f.speed = speed;
    f.isStart = true;
    return f;
  }
};

TEST_F(WayPointTest, FollowsTheWayPointsAndWrapsFromTheLastToTheFirst) {
  // One round measures 4 + 4 + about 5.7 units, and the 300 frames below last 6 s, which leaves
  // time for at least two rounds at this speed.
  path({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
  MoveOnPathScript& f = follower(10.0f);
  frames(1);
  EXPECT_EQ(f.PathToFollow->path_objs.size(), 3u);
  EXPECT_EQ(f.Path.get(), world.find("Path"));
  int wraps = 0;
  int last = f.CurrentWayPointID;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    // Index 2 is the last of the three points, so only the change from 2 to 0 counts as a wrap.
    if (f.CurrentWayPointID == 0 && last == 2) ++wraps;
    last = f.CurrentWayPointID;
    const engine::Quat r = f.transform().rotation();
    // On a way point the direction to it can become zero, and normalising that would give NaN.
    // Checking in each frame catches a bad rotation even if a later frame would overwrite it.
    ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.w));
  }
  EXPECT_GE(wraps, 2);
}

TEST_F(WayPointTest, StandingOnItsWayPointItKeepsItsRotation) {
  // With a single point the way point after it is the same one again, so the follower, which
  // starts at the origin, has no direction to look in during any of the ten frames.
  path({{0, 0, 0}});
  MoveOnPathScript& f = follower(1.0f);
  f.transform().setRotation(engine::quaternion::fromEuler(0.0f, 45.0f, 0.0f));
  const engine::Quat before = f.transform().rotation();
  frames(10);
  EXPECT_EQ(f.transform().position(), Vec3(0.0f));
  EXPECT_EQ(f.transform().rotation(), before);
  EXPECT_FALSE(log.contains("Look rotation")) << "no zero-direction look";
}

TEST_F(WayPointTest, AMissingPathOrAnEmptyListIsAnErrorOnceAndNothingMoves) {
  MoveOnPathScript& f = follower(1.0f);
  f.transform().setPosition(Vec3(1.0f, 2.0f, 3.0f));
  frames(5);
  EXPECT_EQ(log.countContaining("no EditorPathScript"), 1);
  EXPECT_EQ(f.transform().position(), Vec3(1.0f, 2.0f, 3.0f));

  path({});
  // The first follower is still in the world while this one runs. The count of one below therefore
  // also shows that the first does not pick up the path created after its error.
  MoveOnPathScript& second = follower(1.0f);
  frames(5);
  EXPECT_EQ(log.countContaining("the path has no way points"), 1);
  EXPECT_EQ(second.transform().position(), Vec3(0.0f));
}

}  // namespace
