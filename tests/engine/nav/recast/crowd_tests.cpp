/*
 * Exercises NavCrowd directly on small built meshes, with no scene or components in between. A
 * test adds agents, gives them commands through handles, and calls update() at 60 Hz; path
 * searches run inside update(), so a destination stays pending until then. From there the tests
 * cover motion limits, stopping, agents off the mesh and stale handles. The last groups look at
 * the crowd as a whole: separation, small path and search budgets, bit-identical repeat runs, and
 * moving to another mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/nav/recast/crowd.hpp"
#include "town_fixture.hpp"

namespace engine::nav {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kFrame = 1.0f / 60.0f;
// The value read for positions and destinations that don't exist. Callers may pass it on as a
// destination, which must be refused quietly.
const Vec3 kInfinityVector(kInf, kInf, kInf);
const char* const kOffMeshDestinationError =
    "SetDestination can only be called on an active agent that has been placed on a NavMesh.";
const char* const kOffMeshStopError =
    "SetStopped can only be called on an active agent that has been placed on a NavMesh.";

float distanceXZ(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
// Ground-plane distance from p to the yard's building (|x|, |z| <= 2).
float distanceToBuilding(const Vec3& p) {
  // Each axis counts only the part beyond the wall, so a point inside gives 0. For (3, 0, 4) the
  // parts are 1 and 2, and the distance to the corner is about 2.24.
  return std::hypot(std::max(std::fabs(p.x) - 2.0f, 0.0f), std::max(std::fabs(p.z) - 2.0f, 0.0f));
}

// A built mesh and a crowd on it, with helpers to run frames.
class CrowdTest : public ::testing::Test {
 protected:
  // The mesh has to be built before the crowd is made from it. If the build fails, the ASSERT
  // leaves this helper with no crowd; when called from SetUp, that fatal failure also keeps the
  // test body from running.
  void useGeometry(const NavMeshGeometry& geometry, const NavCrowdSettings& settings = {}) {
    const NavStatus status = mesh_.build(geometry);
    ASSERT_TRUE(status.ok()) << status.message();
    crowd_ = std::make_unique<NavCrowd>(mesh_, settings);
  }
  void SetUp() override { useGeometry(testing::makeYard()); }

  // Valid only after useGeometry() has succeeded, because it dereferences the pointer unchecked.
  NavCrowd& crowd() { return *crowd_; }

  // Runs frames until the agent has neither a path nor a pending one; returns the seconds it took.
  float runUntilArrived(AgentHandle agent, float limitSeconds = 30.0f) {
    float elapsed = 0.0f;
    // Updates at least once. On a timeout it simply returns a time at or just past the limit, so
    // callers check the position to learn whether the agent arrived.
    do {
      crowd().update(kFrame);
      elapsed += kFrame;
    } while ((crowd().hasPath(agent) || crowd().pathPending(agent)) && elapsed < limitSeconds);
    return elapsed;
  }
  void run(float seconds) {
    // Adds up float steps, so the number of updates is only about seconds * 60; tests shouldn't
    // depend on the exact count.
    for (float t = 0.0f; t < seconds; t += kFrame) crowd().update(kFrame);
  }

  // Declared before crowd_, so the crowd is destroyed first and the mesh after it.
  NavMesh mesh_;
  std::unique_ptr<NavCrowd> crowd_;
};

// --- Following a path -------------------------------------------------------------------------------

TEST_F(CrowdTest, AgentWalksAroundTheBuildingToItsDestinationAndStops) {
  const AgentHandle agent = crowd().addAgent(Vec3(-6.0f, 0.0f, 0.0f));
  ASSERT_TRUE(crowd().isOnMesh(agent));
  EXPECT_EQ(crowd().remainingDistance(agent), 0.0f) << "no path yet";
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(6.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(crowd().pathPending(agent));
  EXPECT_FALSE(crowd().hasPath(agent));
  EXPECT_NEAR(distanceXZ(crowd().destination(agent), Vec3(6.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);

  // One update is enough to finish a search this small with the default budget.
  crowd().update(kFrame);
  ASSERT_FALSE(crowd().pathPending(agent));
  ASSERT_TRUE(crowd().hasPath(agent));
  const float initial = crowd().remainingDistance(agent);
  // The straight line crosses the building: the path bends around it.
  EXPECT_GT(initial, 12.5f);
  EXPECT_LT(initial, 16.0f);

  float previous = initial;
  float elapsed = 0.0f;
  bool shrinking = true;
  while (crowd().hasPath(agent) && elapsed < 20.0f) {
    crowd().update(kFrame);
    elapsed += kFrame;
    const Vec3 p = crowd().position(agent);
    // The mesh keeps the agent's 0.5 m radius off the walls, less the outline's simplification error.
    ASSERT_GT(distanceToBuilding(p), 0.25f) << "walked into the building at " << p.x << ", " << p.z;
    const float remaining = crowd().remainingDistance(agent);
    // Collected into one flag, so that an increase is reported once after the walk and not in
    // every frame. The small tolerance absorbs float rounding.
    shrinking = shrinking && remaining <= previous + 1e-4f;
    previous = remaining;
  }
  EXPECT_TRUE(shrinking) << "remaining distance went up on the way";
  EXPECT_FALSE(crowd().hasPath(agent));
  EXPECT_EQ(crowd().remainingDistance(agent), 0.0f);
  EXPECT_LT(distanceXZ(crowd().position(agent), Vec3(6.0f, 0.0f, 0.0f)), 0.02f);
  EXPECT_LT(glm::length(crowd().velocity(agent)), 1e-4f);
  // At most 3.5 m/s, plus time to speed up and brake.
  EXPECT_GT(elapsed, initial / 3.5f);
  EXPECT_LT(elapsed, initial / 3.5f + 2.0f);
  // Arrived: the destination stays where the path ended, and the agent stays put.
  const Vec3 arrived = crowd().position(agent);
  run(1.0f);
  // Exact equality: an arrived agent must not creep while it idles.
  EXPECT_EQ(crowd().position(agent), arrived);
  EXPECT_NEAR(distanceXZ(crowd().destination(agent), Vec3(6.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST_F(CrowdTest, SpeedAndAccelerationLimitTheMotion) {
  NavAgentParams params;
  params.speed = 2.0f;
  params.acceleration = 4.0f;
  const AgentHandle agent = crowd().addAgent(Vec3(-8.0f, 0.0f, -8.0f), params);
  // The line along z = -8 stays clear of the building, so the walk is straight and a change in
  // speed is the whole change in velocity.
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(8.0f, 0.0f, -8.0f)));
  float fastest = 0.0f;
  float previousSpeed = 0.0f;
  float largestChange = 0.0f;
  // Four seconds. Reaching 2 m/s takes half a second at 4 m/s², and the 16 m aren't finished in
  // this time, so the samples cover speeding up and cruising.
  for (int frame = 0; frame < 240; ++frame) {
    crowd().update(kFrame);
    const float speed = glm::length(crowd().velocity(agent));
    fastest = std::max(fastest, speed);
    largestChange = std::max(largestChange, std::fabs(speed - previousSpeed));
    previousSpeed = speed;
  }
  EXPECT_NEAR(fastest, 2.0f, 1e-3f);
  // The limit per frame is 4 / 60, about 0.067 m/s. previousSpeed starts at 0, so the very first
  // step is held to it as well.
  EXPECT_LE(largestChange, 4.0f * kFrame + 1e-4f);
}

TEST_F(CrowdTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
  const AgentHandle agent = crowd().addAgent(Vec3(-8.0f, 0.0f, -8.0f));
  ASSERT_TRUE(crowd().setStoppingDistance(agent, 2.0f));
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(8.0f, 0.0f, -8.0f)));
  run(8.0f);
  // The agent halts with its remaining distance still at 2, not 0. Code that waits for arrival has
  // to compare against the stopping distance.
  EXPECT_NEAR(crowd().remainingDistance(agent), 2.0f, 0.05f);
  EXPECT_NEAR(distanceXZ(crowd().position(agent), Vec3(8.0f, 0.0f, -8.0f)), 2.0f, 0.05f);
  EXPECT_LT(glm::length(crowd().velocity(agent)), 1e-3f);
}

TEST_F(CrowdTest, AutoBrakingStopsOnTheEndWhileWithoutItTheAgentArrivesAtFullSpeed) {
  const AgentHandle braking = crowd().addAgent(Vec3(-8.0f, 0.0f, -8.0f));
  NavAgentParams coasting;
  coasting.autoBraking = false;
  // Walks 16 m away from the braking agent, on the other side of the building, so the two don't
  // disturb each other.
  const AgentHandle fast = crowd().addAgent(Vec3(-8.0f, 0.0f, 8.0f), coasting);
  ASSERT_TRUE(crowd().setDestination(braking, Vec3(8.0f, 0.0f, -8.0f)));
  ASSERT_TRUE(crowd().setDestination(fast, Vec3(8.0f, 0.0f, 8.0f)));
  // Negative means not recorded yet, which a real speed can't be.
  float brakingSpeedAtEnd = -1.0f, fastSpeedAtEnd = -1.0f;
  for (int frame = 0; frame < 600 && (brakingSpeedAtEnd < 0.0f || fastSpeedAtEnd < 0.0f); ++frame) {
    // Read before the update, because the update that ends the path may already have changed the
    // velocity. What gets recorded is the speed the agent brought into its last step.
    const float brakingSpeed = glm::length(crowd().velocity(braking));
    const float fastSpeed = glm::length(crowd().velocity(fast));
    crowd().update(kFrame);
    if (brakingSpeedAtEnd < 0.0f && !crowd().hasPath(braking) && frame > 0) brakingSpeedAtEnd = brakingSpeed;
    if (fastSpeedAtEnd < 0.0f && !crowd().hasPath(fast) && frame > 0) fastSpeedAtEnd = fastSpeed;
  }
  EXPECT_GE(brakingSpeedAtEnd, 0.0f);
  EXPECT_LT(brakingSpeedAtEnd, 1.2f);
  EXPECT_NEAR(fastSpeedAtEnd, 3.5f, 1e-3f);
  // Coasting on past the end after the path is done.
  run(1.0f);
  EXPECT_GT(crowd().position(fast).x, 8.3f);
}

TEST_F(CrowdTest, FacingTurnsAtTheAngularSpeed) {
  const AgentHandle agent = crowd().addAgent(Vec3(-8.0f, 0.0f, 0.0f));
  ASSERT_EQ(crowd().yaw(agent), 0.0f) << "starts facing +Z";
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(-8.0f, 0.0f, -8.0f)));  // behind it
  float previous = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    crowd().update(kFrame);
    const float yaw = crowd().yaw(agent);
    float turn = std::fabs(yaw - previous);
    // Yaw wraps at 180 degrees. A step from 179 to -179 reads as 358 and is really a turn of 2,
    // which is just the limit for one frame at 120 degrees per second.
    if (turn > 180.0f) turn = 360.0f - turn;
    EXPECT_LE(turn, 120.0f * kFrame + 1e-3f) << "frame " << frame;
    previous = yaw;
  }
  // 180 and -180 are the same facing, hence the absolute value. The half turn takes 1.5 s, or 90
  // of the 120 frames.
  EXPECT_NEAR(std::fabs(crowd().yaw(agent)), 180.0f, 1.0f);
  const Vec3 forward = crowd().rotation(agent) * Vec3(0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(forward.z, -1.0f, 1e-3f);
}

TEST_F(CrowdTest, SettingTheSameDestinationAgainKeepsThePath) {
  const AgentHandle agent = crowd().addAgent(Vec3(-8.0f, 0.0f, -8.0f));
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(8.0f, 0.0f, 8.0f)));
  crowd().update(kFrame);
  ASSERT_TRUE(crowd().hasPath(agent));
  // Every physics step hands the agent the same destination: no new search each time.
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(8.0f, 0.0f, 8.0f)));
  EXPECT_FALSE(crowd().pathPending(agent));
  // One metre of difference is enough to count as a new destination and start a new search.
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(8.0f, 0.0f, 7.0f)));
  EXPECT_TRUE(crowd().pathPending(agent));
}

TEST_F(CrowdTest, PendingPathReadsTheStaleRemainingDistanceAndTheNewDestination) {
  const AgentHandle agent = crowd().addAgent(Vec3(-8.0f, 0.0f, -8.0f));
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(8.0f, 0.0f, -8.0f)));
  // Right after a destination is set, a distance of 0 looks like arrival. Callers that poll the
  // distance must check pathPending() as well, as wanderTown() does below.
  EXPECT_EQ(crowd().remainingDistance(agent), 0.0f) << "stale: no previous path";
  run(1.0f);
  const float before = crowd().remainingDistance(agent);
  ASSERT_GT(before, 5.0f);
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(-8.0f, 0.0f, 8.0f)));
  EXPECT_TRUE(crowd().pathPending(agent));
  // The old path's length stays readable until the new search is done, while the destination
  // already reads as the new one.
  EXPECT_NEAR(crowd().remainingDistance(agent), before, 1e-4f);
  EXPECT_NEAR(distanceXZ(crowd().destination(agent), Vec3(-8.0f, 0.0f, 8.0f)), 0.0f, 1e-4f);
}

TEST_F(CrowdTest, DestinationWithoutAPathIsTheAgentsOwnPosition) {
  const AgentHandle agent = crowd().addAgent(Vec3(-7.0f, 0.3f, 4.0f));
  EXPECT_EQ(crowd().destination(agent), crowd().position(agent));
  EXPECT_NEAR(crowd().position(agent).y, 0.0f, 0.25f) << "placed on the surface";
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(7.0f, 0.0f, 4.0f)));
  run(0.5f);
  // Dropping the path in mid-walk brings the destination back to the agent's own position.
  crowd().resetPath(agent);
  EXPECT_FALSE(crowd().hasPath(agent));
  EXPECT_EQ(crowd().destination(agent), crowd().position(agent));
}

TEST_F(CrowdTest, DestinationInsideABuildingLeadsToTheStreetBesideIt) {
  const AgentHandle agent = crowd().addAgent(Vec3(-8.0f, 0.0f, 0.0f));
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(-1.0f, 0.0f, 0.0f)));
  // The point lies 1 m inside the wall at x = -2, and the mesh begins about 0.5 m outside it. The
  // other walls are further away, so the target moves to x = -2.5.
  EXPECT_NEAR(crowd().destination(agent).x, -2.5f, 0.35f);
  runUntilArrived(agent);
  EXPECT_NEAR(crowd().position(agent).x, -2.5f, 0.35f);
}

TEST_F(CrowdTest, UnreachableDestinationsAreRefusedWithoutSideEffects) {
  const AgentHandle agent = crowd().addAgent(Vec3(-8.0f, 0.0f, -8.0f));
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(8.0f, 0.0f, -8.0f)));
  run(0.5f);
  const Vec3 before = crowd().destination(agent);
  log::LogCapture capture;
  // A nearest-point miss is used as a destination by callers: it must be harmless.
  EXPECT_FALSE(crowd().setDestination(agent, kInfinityVector));
  // Finite but too far from the mesh to be moved onto it. Like the infinite point, it has to leave
  // the current path and destination as they were and log no error.
  EXPECT_FALSE(crowd().setDestination(agent, Vec3(200.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(crowd().pathPending(agent));
  EXPECT_TRUE(crowd().hasPath(agent));
  EXPECT_EQ(crowd().destination(agent), before);
  EXPECT_EQ(capture.countAt(log::Level::Error), 0);
}

TEST(CrowdIslands, DestinationOnAnotherIslandGivesAPartialPathToTheNearestReachablePoint) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(testing::makeIslands()).ok());
  NavCrowd crowd(mesh);
  const AgentHandle agent = crowd.addAgent(Vec3(-10.0f, 0.0f, 0.0f));
  ASSERT_TRUE(crowd.setDestination(agent, Vec3(8.0f, 0.0f, 2.0f)));
  crowd.update(kFrame);
  ASSERT_TRUE(crowd.hasPath(agent));
  EXPECT_TRUE(crowd.isPathPartial(agent));
  // Once the search is done, the destination reads as the end of the partial path, not as the
  // point that was asked for.
  EXPECT_LT(crowd.destination(agent).x, -3.0f) << "ends on its own island";
  for (int frame = 0; frame < 600 && crowd.hasPath(agent); ++frame) crowd.update(kFrame);
  // Reaching the end of a partial path counts as arrival, so callers have to ask isPathPartial()
  // while the path still exists.
  EXPECT_FALSE(crowd.hasPath(agent));
  EXPECT_NEAR(crowd.position(agent).x, -3.5f, 0.35f) << "at the near edge";
}

// --- Stop flag --------------------------------------------------------------------------------------

TEST_F(CrowdTest, StoppedAgentKeepsItsPathButDoesNotMoveUntilReleased) {
  const AgentHandle agent = crowd().addAgent(Vec3(-8.0f, 0.0f, -8.0f));
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(8.0f, 0.0f, 8.0f)));
  run(1.0f);
  ASSERT_TRUE(crowd().setStopped(agent, true));
  EXPECT_TRUE(crowd().isStopped(agent));
  // Taken right after the stop with no update in between. The exact comparison below therefore
  // demands that the agent halts at once, without a braking distance.
  const Vec3 held = crowd().position(agent);
  const float remaining = crowd().remainingDistance(agent);
  run(2.0f);
  EXPECT_EQ(crowd().position(agent), held);
  EXPECT_EQ(crowd().velocity(agent), Vec3(0.0f));
  EXPECT_TRUE(crowd().hasPath(agent));
  EXPECT_NEAR(crowd().remainingDistance(agent), remaining, 1e-4f);

  // Not pushed either: a moving agent walking into it goes around.
  const AgentHandle walker = crowd().addAgent(held + Vec3(-3.0f, 0.0f, 0.0f));
  ASSERT_TRUE(crowd().setDestination(walker, held + Vec3(3.0f, 0.0f, 0.0f)));
  run(4.0f);
  EXPECT_EQ(crowd().position(agent), held);

  ASSERT_TRUE(crowd().setStopped(agent, false));
  runUntilArrived(agent);
  EXPECT_LT(distanceXZ(crowd().position(agent), Vec3(8.0f, 0.0f, 8.0f)), 0.05f);
}

// --- Off the mesh -----------------------------------------------------------------------------------

TEST_F(CrowdTest, AgentPlacedOffTheMeshRefusesCommandsAndReadsInfinity) {
  // Opened before the agent is added, because the placement message is logged by addAgent()
  // itself.
  log::LogCapture capture;
  const AgentHandle agent = crowd().addAgent(Vec3(40.0f, 0.0f, 40.0f));
  ASSERT_TRUE(crowd().isValid(agent)) << "a live handle all the same";
  EXPECT_FALSE(crowd().isOnMesh(agent));
  EXPECT_TRUE(capture.contains("not close enough to the NavMesh"));
  EXPECT_EQ(crowd().destination(agent), kInfinityVector);
  EXPECT_EQ(crowd().remainingDistance(agent), kInf);
  EXPECT_EQ(crowd().position(agent), Vec3(40.0f, 0.0f, 40.0f));

  capture.clear();
  EXPECT_FALSE(crowd().setDestination(agent, Vec3(0.0f, 0.0f, 8.0f)));
  EXPECT_EQ(capture.count(kOffMeshDestinationError), 1);
  EXPECT_FALSE(crowd().pathPending(agent));
  EXPECT_FALSE(crowd().setStopped(agent, true));
  EXPECT_EQ(capture.count(kOffMeshStopError), 1);
  EXPECT_FALSE(crowd().isStopped(agent));
  // The two refused commands are the only errors: reading an agent that is off the mesh logs none.
  EXPECT_EQ(capture.countAt(log::Level::Error), 2);

  run(0.5f);
  EXPECT_EQ(crowd().position(agent), Vec3(40.0f, 0.0f, 40.0f));

  // Warped onto the mesh it works; warped off again it does not.
  EXPECT_TRUE(crowd().warp(agent, Vec3(-8.0f, 0.5f, -8.0f)));
  EXPECT_TRUE(crowd().isOnMesh(agent));
  EXPECT_TRUE(crowd().setDestination(agent, Vec3(-8.0f, 0.0f, 8.0f)));
  // A failed warp isn't a no-op. It takes the agent off the mesh and drops the path it was waiting
  // for. Half a metre above the ground was still close enough; five metres is not.
  EXPECT_FALSE(crowd().warp(agent, Vec3(-8.0f, 5.0f, -8.0f)));
  EXPECT_FALSE(crowd().isOnMesh(agent));
  EXPECT_FALSE(crowd().pathPending(agent));
  EXPECT_EQ(crowd().destination(agent), kInfinityVector);
}

TEST_F(CrowdTest, WarpMovesAtOnceAndDropsThePath) {
  const AgentHandle agent = crowd().addAgent(Vec3(-8.0f, 0.0f, -8.0f));
  ASSERT_TRUE(crowd().setDestination(agent, Vec3(8.0f, 0.0f, 8.0f)));
  run(0.5f);
  ASSERT_TRUE(crowd().warp(agent, Vec3(5.0f, 0.0f, -5.0f)));
  EXPECT_NEAR(distanceXZ(crowd().position(agent), Vec3(5.0f, 0.0f, -5.0f)), 0.0f, 1e-4f);
  EXPECT_FALSE(crowd().hasPath(agent));
  EXPECT_EQ(crowd().velocity(agent), Vec3(0.0f));
  // Running on shows that nothing of the old path or speed comes back after the warp.
  run(0.5f);
  EXPECT_NEAR(distanceXZ(crowd().position(agent), Vec3(5.0f, 0.0f, -5.0f)), 0.0f, 1e-4f);
}

// --- Handles ----------------------------------------------------------------------------------------

TEST_F(CrowdTest, RemovedAgentsHandleIsStaleEvenAfterItsSlotIsReused) {
  const AgentHandle first = crowd().addAgent(Vec3(-8.0f, 0.0f, -8.0f));
  // Leaves a search pending on purpose, so that the slot is reused while it still has unfinished
  // work.
  ASSERT_TRUE(crowd().setDestination(first, Vec3(8.0f, 0.0f, 8.0f)));
  EXPECT_EQ(crowd().agentCount(), 1);
  EXPECT_TRUE(crowd().removeAgent(first));
  EXPECT_FALSE(crowd().isValid(first));
  EXPECT_FALSE(crowd().removeAgent(first)) << "removing twice is a no-op";
  EXPECT_EQ(crowd().agentCount(), 0);

  const AgentHandle second = crowd().addAgent(Vec3(-6.0f, 0.0f, -6.0f));
  EXPECT_EQ(second.index, first.index) << "the slot is reused";
  // Same index, yet not equal: a handle carries more than its slot, and that is how an old one is
  // recognised.
  EXPECT_NE(second, first);
  EXPECT_TRUE(crowd().isValid(second));
  EXPECT_FALSE(crowd().isValid(first));
  // The removed agent's pending search does not leak into the new one.
  run(0.5f);
  EXPECT_FALSE(crowd().hasPath(second));
  EXPECT_NEAR(distanceXZ(crowd().position(second), Vec3(-6.0f, 0.0f, -6.0f)), 0.0f, 1e-4f);

  log::LogCapture capture;
  EXPECT_FALSE(crowd().setDestination(first, Vec3(0.0f, 0.0f, 8.0f)));
  EXPECT_FALSE(crowd().setSpeed(first, 1.0f));
  EXPECT_FALSE(crowd().warp(first, Vec3(0.0f, 0.0f, 8.0f)));
  EXPECT_EQ(crowd().position(first), kInfinityVector);
  EXPECT_EQ(crowd().destination(first), kInfinityVector);
  EXPECT_EQ(crowd().remainingDistance(first), kInf);
  EXPECT_FALSE(crowd().isOnMesh(first));
  // One message for each of the seven calls since the capture began: three refused commands and
  // four reads.
  EXPECT_EQ(capture.countContaining("stale"), 7);
  EXPECT_EQ(crowd().params(second).speed, 3.5f) << "the new agent is untouched";

  capture.clear();
  // A default handle was never given out, so it's reported in different words from a stale one.
  EXPECT_FALSE(crowd().isOnMesh(AgentHandle{}));
  EXPECT_TRUE(capture.contains("empty"));
}

TEST(AgentHandle, DefaultHandleIsNone) {
  const AgentHandle none;
  EXPECT_TRUE(none.isNone());
  EXPECT_FALSE(static_cast<bool>(none));
  EXPECT_EQ(none, AgentHandle{});
}

TEST_F(CrowdTest, NewAgentsTakeTheDefaultParameters) {
  const NavAgentParams params = crowd().params(crowd().addAgent(Vec3(-8.0f, 0.0f, -8.0f)));
  EXPECT_EQ(params.speed, 3.5f);
  EXPECT_EQ(params.angularSpeed, 120.0f);
  EXPECT_EQ(params.acceleration, 8.0f);
  EXPECT_EQ(params.stoppingDistance, 0.0f);
  EXPECT_TRUE(params.autoBraking);
  EXPECT_EQ(params.radius, 0.5f);
  EXPECT_EQ(params.height, 2.0f);
}

// --- Crowds -----------------------------------------------------------------------------------------

// The worst overlap between any two agents, as a fraction of the sum of their radii.
float worstOverlap(const NavCrowd& crowd, const std::vector<AgentHandle>& agents) {
  // Starting at 0 means that agents standing apart, whose value is negative, count as no overlap.
  // Two agents of radius 0.5 with centres 0.8 m apart give (1 - 0.8) / 1 = 0.2.
  float worst = 0.0f;
  for (std::size_t i = 0; i < agents.size(); ++i) {
    for (std::size_t j = i + 1; j < agents.size(); ++j) {
      const float reach = crowd.params(agents[i]).radius + crowd.params(agents[j]).radius;
      const float gap = distanceXZ(crowd.position(agents[i]), crowd.position(agents[j]));
      worst = std::max(worst, (reach - gap) / reach);
    }
  }
  return worst;
}

TEST(CrowdSeparation, AgentsCrossingAndCrowdingOnePointDoNotOverlap) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(testing::makeSquare()).ok());
  NavCrowd crowd(mesh);
  // 40 agents on a ring walk through the centre to the opposite side, then all gather on one point.
  std::vector<AgentHandle> agents;
  std::vector<Vec3> starts;
  // The ring is about 62.8 m around, so neighbours start about 1.57 m apart and don't overlap at
  // the outset.
  for (int i = 0; i < 40; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / 40.0f;
    starts.push_back(Vec3(10.0f * std::cos(angle), 0.0f, 10.0f * std::sin(angle)));
    agents.push_back(crowd.addAgent(starts.back()));
  }
  for (std::size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(crowd.setDestination(agents[i], -starts[i]));
  float worstWhileCrossing = 0.0f;
  // A head-on swap through one point is the worst case: the keep-right slide turns the jam into a
  // roundabout, which takes about twice the walking time.
  for (int frame = 0; frame < 1200; ++frame) {
    crowd.update(kFrame);
    // Leaves out the first frames and then keeps the worst moment of the whole crossing, not just
    // the state at its end.
    if (frame > 10) worstWhileCrossing = std::max(worstWhileCrossing, worstOverlap(crowd, agents));
  }
  EXPECT_LT(worstWhileCrossing, 0.2f);
  int arrived = 0;
  // Each comparison adds 0 or 1. The 1.5 m allowance accepts agents that were nudged off their
  // exact target.
  for (std::size_t i = 0; i < agents.size(); ++i) arrived += distanceXZ(crowd.position(agents[i]), -starts[i]) < 1.5f;
  EXPECT_EQ(arrived, 40) << "the crowd gets through";

  // Forty agents can't all stand on one point, so what is checked afterwards is spacing and
  // staying on the mesh, not arrival.
  for (const AgentHandle agent : agents) ASSERT_TRUE(crowd.setDestination(agent, Vec3(2.0f, 0.0f, 3.0f)));
  for (int frame = 0; frame < 600; ++frame) crowd.update(kFrame);
  EXPECT_LT(worstOverlap(crowd, agents), 0.1f) << "after the run";
  for (const AgentHandle agent : agents) EXPECT_TRUE(crowd.isOnMesh(agent));
}

TEST(CrowdSeparation, AgentsAddedOnTheSameSpotSpreadOut) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(testing::makeSquare()).ok());
  NavCrowd crowd(mesh);
  std::vector<AgentHandle> agents;
  // With identical positions there is no direction from one agent to another, so separation has to
  // find one by itself. The agents have no destination, which means idle agents must be spread as
  // well.
  for (int i = 0; i < 10; ++i) agents.push_back(crowd.addAgent(Vec3(1.0f, 0.0f, 1.0f)));
  for (int frame = 0; frame < 120; ++frame) crowd.update(kFrame);
  EXPECT_LT(worstOverlap(crowd, agents), 0.1f);
}

// --- Long paths and budgets -------------------------------------------------------------------------

TEST(CrowdPaths, RoutesLongerThanAPathHoldsAndTinySearchBudgetsStillArrive) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(testing::makeTown()).ok());
  NavCrowdSettings settings;
  // Eight polygons hold only the first part of this route, so the crowd has to extend the path
  // while the agent walks.
  settings.maxPathPolygons = 8;
  settings.pathIterationsPerUpdate = 3;
  NavCrowd crowd(mesh, settings);
  NavMeshHit from, to;
  // Both ends are moved onto the mesh first. That makes the final check against to.position fair,
  // since the agent can really stand there.
  ASSERT_TRUE(mesh.nearestPoint(Vec3(-56.0f, 0.0f, -56.0f), 3.0f, from));
  ASSERT_TRUE(mesh.nearestPoint(Vec3(56.0f, 0.0f, 50.0f), 3.0f, to));
  const AgentHandle agent = crowd.addAgent(from.position);
  ASSERT_TRUE(crowd.setDestination(agent, to.position));
  crowd.update(kFrame);
  EXPECT_TRUE(crowd.pathPending(agent)) << "three iterations cannot finish the search";
  int frames = 0;
  // Checks both flags, since the agent may be waiting for a search or walking a piece of the
  // route. The limit is 90 s; the straight line of about 154 m alone takes 44 s at 3.5 m/s.
  while ((crowd.hasPath(agent) || crowd.pathPending(agent)) && frames < 60 * 90) {
    crowd.update(kFrame);
    ++frames;
  }
  EXPECT_LT(distanceXZ(crowd.position(agent), to.position), 0.05f) << "after " << frames << " frames";
}

// --- Determinism and mesh changes -------------------------------------------------------------------

std::vector<Vec3> wanderTown(const NavMesh& mesh, int agentCount, int frames) {
  // Crowd and random generator are made anew on each call, so nothing but the mesh is shared
  // between two runs.
  NavCrowd crowd(mesh);
  Xorshift128 random(2024);
  std::vector<AgentHandle> agents;
  for (int i = 0; i < agentCount; ++i) agents.push_back(crowd.addAgent(*mesh.randomPoint(random)));
  for (int frame = 0; frame < frames; ++frame) {
    for (const AgentHandle agent : agents) {
      // Without the pending check, an agent would draw a new destination each frame until its
      // search ended. All agents draw from one random stream, so a single different decision
      // shifts every later draw and makes a small divergence grow.
      if (!crowd.pathPending(agent) && crowd.remainingDistance(agent) < 0.5f) {
        crowd.setDestination(agent, *mesh.randomPoint(random));
      }
    }
    crowd.update(kFrame);
  }
  std::vector<Vec3> positions;
  for (const AgentHandle agent : agents) positions.push_back(crowd.position(agent));
  return positions;
}

TEST(CrowdDeterminism, SameInputsGiveBitIdenticalPositions) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(testing::makeTown()).ok());
  const std::vector<Vec3> first = wanderTown(mesh, 150, 400);
  const std::vector<Vec3> second = wanderTown(mesh, 150, 400);
  ASSERT_EQ(first.size(), second.size());
  // Compares the bytes, which is stricter than ==: even 0 and -0 would count as different.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
  // And they did wander.
  int moved = 0;
  // The same seed repeats the first draws of wanderTown(), which were the start points in agent
  // order. Each final position is thus compared with its own start; the margin of ten allows for
  // agents that happen to end near theirs.
  Xorshift128 random(2024);
  for (const Vec3& p : first) moved += distanceXZ(p, *mesh.randomPoint(random)) > 1.0f;
  EXPECT_GT(moved, 140);
}

TEST(CrowdMesh, CrowdOutlivesItsMeshObjectAndMovesToARebuiltMesh) {
  auto mesh = std::make_unique<NavMesh>();
  ASSERT_TRUE(mesh->build(testing::makeSquare()).ok());
  NavCrowd crowd(*mesh);
  const AgentHandle agent = crowd.addAgent(Vec3(-10.0f, 0.0f, 0.0f));
  ASSERT_TRUE(crowd.setDestination(agent, Vec3(10.0f, 0.0f, 0.0f)));
  // Destroys the NavMesh object while the agent's search is still pending, so both the search and
  // the walk have to run on the shared data.
  mesh.reset();  // the crowd shares the data
  for (int frame = 0; frame < 30; ++frame) crowd.update(kFrame);
  EXPECT_TRUE(crowd.hasPath(agent));

  // The square now has a wall across the agent's way: on the new mesh the path bends around it.
  NavMeshGeometry walled = testing::makeSquare();
  // The agent has gone at most 1.75 m from x = -10 by now, so the wall at x = 3 is still ahead of
  // it.
  walled.addObstacle({Vec3(3.0f, 1.0f, 0.0f), Vec3(0.5f, 1.0f, 6.0f), 0.0f});
  NavMesh rebuilt;
  ASSERT_TRUE(rebuilt.build(walled).ok());
  crowd.setMesh(rebuilt);
  EXPECT_TRUE(crowd.isOnMesh(agent));
  // The destination survives the change of mesh: the crowd starts the new search itself, without
  // another setDestination().
  EXPECT_TRUE(crowd.pathPending(agent));
  crowd.update(kFrame);
  // The straight line now runs through the wall, so a path at least 1 m longer shows that the old
  // one wasn't kept.
  EXPECT_GT(crowd.remainingDistance(agent), distanceXZ(crowd.position(agent), Vec3(10.0f, 0.0f, 0.0f)) + 1.0f);
  for (int frame = 0; frame < 600 && crowd.hasPath(agent); ++frame) crowd.update(kFrame);
  EXPECT_LT(distanceXZ(crowd.position(agent), Vec3(10.0f, 0.0f, 0.0f)), 0.05f);
}

}  // namespace
}  // namespace engine::nav
