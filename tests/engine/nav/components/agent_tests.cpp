/*
 * Runs agents through a whole World and checks what a game sees of them: path state, remaining
 * distance, velocity, transform and logged refusals. TownScene supplies the objects and ticks the
 * world at 60 Hz. A destination is accepted or refused at once, but its path exists only after
 * frames have run, so the tests tick before they read it. The later tests take agents out of the
 * crowd by deactivating, disabling or destroying them, or by removing the navigation service, and
 * check that state follows without waiting for a new command.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log/log.hpp"
#include "town_scene.hpp"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// The tests count this text in the captured log, so a reworded engine message has to be changed
// here too.
const char* const kDestinationError =
    "SetDestination can only be called on an active agent that has been placed on a NavMesh.";
const char* const kStopError = "SetStopped can only be called on an active agent that has been placed on a NavMesh.";

// Leaves out height, because an agent on the mesh may stand slightly above or below the ground it
// walks on.
float distanceXZ(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Inheriting TownScene gives each test its own world and lets it call agent() and frames()
// directly. Inside namespace engine, plain testing means engine::testing, which is why the gtest
// base needs the leading colons.
class NavMeshAgentTest : public ::testing::Test, public testing::TownScene {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests may take a built mesh for
  // granted.
  void SetUp() override { ASSERT_TRUE(buildTown().isBuilt()); }
};

// --- Walking to a destination ----------------------------------------------------------------------------------

// Three agents cross the town diagonally, each path bending around a building.
TEST_F(NavMeshAgentTest, AgentsWalkAroundBuildingsToTheirDestinationsAndRemainingDistanceFallsToZero) {
  struct Trip {
    Vec3 from, to;
  };
  // The first two straight lines cross the buildings centred on (-6, -6) and (6, 6). The third
  // runs along z = 6 and meets two buildings, so a path that ignored obstacles would show up in
  // all three.
  const Trip trips[] = {{{-15.0f, 0.0f, -15.0f}, {-1.0f, 0.0f, -1.0f}},
                        {{15.0f, 0.0f, 15.0f}, {1.5f, 0.0f, 1.0f}},
                        {{-15.0f, 0.0f, 6.0f}, {15.0f, 0.0f, 6.0f}}};
  // Keeps pointers to components while more objects are being created, so the test relies on
  // component addresses staying put.
  std::vector<NavMeshAgent*> agents;
  for (const Trip& trip : trips) agents.push_back(&agent(trip.from));
  frames(1);
  for (std::size_t i = 0; i < agents.size(); ++i) {
    ASSERT_TRUE(agents[i]->isOnNavMesh());
    // No path yet: the destination is where the agent stands.
    EXPECT_LT(distanceXZ(agents[i]->destination(), trips[i].from), 1e-3f);
    EXPECT_EQ(agents[i]->remainingDistance(), 0.0f);
    ASSERT_TRUE(agents[i]->setDestination(trips[i].to));
    EXPECT_TRUE(agents[i]->pathPending());
  }

  frames(2);
  std::vector<float> firstRemaining;
  for (std::size_t i = 0; i < agents.size(); ++i) {
    EXPECT_FALSE(agents[i]->pathPending());
    EXPECT_TRUE(agents[i]->hasPath());
    firstRemaining.push_back(agents[i]->remainingDistance());
    // A path can't be shorter than the straight line. The 0.5 m of slack allows for the ground
    // covered in the two frames since the destination was set.
    EXPECT_GE(firstRemaining.back(), distanceXZ(trips[i].from, trips[i].to) - 0.5f);
  }

  // Starts far below any real depth so that the first sample replaces it. Depth is negative
  // outside the footprints, so the largest value seen is the closest approach to a wall.
  float deepestInside = -1e9f;
  // 1200 frames are 20 s. The longest trip is 30 m in a straight line, about 8.6 s at 3.5 m/s,
  // which leaves time for the detours and for braking.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    frames(1);
    for (NavMeshAgent* a : agents)
      deepestInside = std::max(deepestInside, depthInsideBuildings(a->transform().position()));
  }
  for (std::size_t i = 0; i < agents.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(agents[i]->hasPath());
    EXPECT_EQ(agents[i]->remainingDistance(), 0.0f);
    EXPECT_LT(distanceXZ(agents[i]->transform().position(), trips[i].to), 0.3f);
    EXPECT_LT(glm::length(agents[i]->velocity()), 0.05f);
  }
  EXPECT_LT(deepestInside, 0.0f) << "an agent cut through a building";
}

TEST_F(NavMeshAgentTest, RemainingDistanceShrinksAsTheAgentWalksAndTheTransformFacesTheWayItGoes) {
  NavMeshAgent& a = agent(Vec3(-15.0f, 0.0f, 0.0f));
  frames(1);
  a.setDestination(Vec3(15.0f, 0.0f, 0.0f));
  frames(2);
  float previous = a.remainingDistance();
  // Five samples half a second apart cover at most 8.75 m of the 30 m at 3.5 m/s, so the agent is
  // still under way at the last one. The lane along z = 0 lies between the buildings, so the path
  // stays straight.
  for (int i = 0; i < 5; ++i) {
    frames(30);
    EXPECT_LT(a.remainingDistance(), previous);
    previous = a.remainingDistance();
  }
  // Walking along +X: forward (+Z turned by the facing) points along +X.
  const Vec3 forward = a.transform().forward();
  EXPECT_GT(forward.x, 0.95f);
  EXPECT_NEAR(a.transform().position().y, 0.0f, 0.25f);
}

TEST_F(NavMeshAgentTest, DestinationOffTheMeshIsMovedToTheNearestPointOnIt) {
  NavMeshAgent& a = agent(Vec3(0.0f, 0.0f, 0.0f));
  frames(1);
  ASSERT_TRUE(a.setDestination(Vec3(25.0f, 0.0f, 0.0f)));  // 5 m past the ground's edge
  // Read before any frame has run: the target has already been moved onto the mesh while the path
  // is still to be searched. The arrival check below uses this point, not the one asked for.
  const Vec3 pending = a.destination();
  // The edge, less the agent radius the mesh was shrunk by (rounded up to whole cells).
  EXPECT_NEAR(pending.x, 19.2f, 0.4f);
  EXPECT_NEAR(pending.z, 0.0f, 0.1f);
  EXPECT_GT(runUntilArrived(a), 0);
  EXPECT_LT(distanceXZ(a.transform().position(), pending), 0.3f);
}

TEST_F(NavMeshAgentTest, StoppedAgentKeepsItsPathAndResumesIt) {
  NavMeshAgent& a = agent(Vec3(-15.0f, 0.0f, 0.0f));
  frames(1);
  a.setDestination(Vec3(15.0f, 0.0f, 0.0f));
  frames(60);
  a.setStopped(true);
  frames(60);  // braking distance included
  const Vec3 held = a.transform().position();
  frames(60);
  EXPECT_TRUE(a.isStopped());
  // Exact equality on purpose: once the braking second is over, a stopped agent must not drift at
  // all.
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_TRUE(a.hasPath());
  // No new setDestination call: the kept path alone has to carry the agent to its end.
  a.setStopped(false);
  EXPECT_GT(runUntilArrived(a), 0);
  EXPECT_LT(distanceXZ(a.transform().position(), Vec3(15.0f, 0.0f, 0.0f)), 0.3f);
}

TEST_F(NavMeshAgentTest, AuthoredFieldEditsApplyFromTheNextFrame) {
  NavMeshAgent& a = agent(Vec3(-15.0f, 0.0f, 0.0f));
  // At 1000 m/s² one 60 Hz frame allows a change of about 16.7 m/s. The speed then follows the
  // speed field almost at once, and two frames are enough to see the drop from 3.5 to 1.
  a.acceleration = 1000.0f;
  frames(1);
  a.setDestination(Vec3(15.0f, 0.0f, 0.0f));
  frames(30);
  EXPECT_NEAR(glm::length(a.velocity()), 3.5f, 0.05f);
  a.speed = 1.0f;
  frames(2);
  EXPECT_NEAR(glm::length(a.velocity()), 1.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, WarpMovesTheAgentAndItsTransformAtOnce) {
  NavMeshAgent& a = agent(Vec3(-15.0f, 0.0f, 0.0f));
  frames(1);
  a.setDestination(Vec3(15.0f, 0.0f, 0.0f));
  frames(10);
  EXPECT_TRUE(a.warp(Vec3(0.0f, 0.0f, -15.0f)));
  // No frame runs between the warp and this check, so warp() itself must write the transform.
  EXPECT_LT(distanceXZ(a.transform().position(), Vec3(0.0f, 0.0f, -15.0f)), 1e-3f);
  EXPECT_FALSE(a.hasPath());
}

// --- Off the mesh ----------------------------------------------------------------------------------------------

TEST_F(NavMeshAgentTest, AgentPlacedOffTheMeshReportsItAndRefusesDestinations) {
  log::LogCapture log;
  // The spot is above open ground, so its height alone keeps it off the mesh.
  NavMeshAgent& a = agent(Vec3(0.0f, 30.0f, 0.0f), "Floating");
  frames(1);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(a.destination(), Vec3(kInf, kInf, kInf));
  EXPECT_EQ(a.remainingDistance(), kInf);
  EXPECT_FALSE(a.hasPath());
  // The target is a good point on the mesh; the refusal comes from the agent's own state.
  EXPECT_FALSE(a.setDestination(Vec3(5.0f, 0.0f, 0.0f)));
  EXPECT_EQ(log.count(kDestinationError), 1);
  a.setStopped(true);
  EXPECT_EQ(log.count(kStopError), 1);
  EXPECT_FALSE(a.isStopped());
  frames(30);
  EXPECT_EQ(a.transform().position(), Vec3(0.0f, 30.0f, 0.0f)) << "an agent off the mesh never moves";

  // Warped onto the mesh, it is an ordinary agent.
  EXPECT_TRUE(a.warp(Vec3(0.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(a.setDestination(Vec3(0.0f, 0.0f, 10.0f)));
}

// Uses a bare TownScene instead of the fixture, whose SetUp would build the mesh before the agent
// exists.
TEST(NavMeshAgentWithoutMesh, IsPlacedWhenTheSurfaceIsBuilt) {
  log::LogCapture log;
  testing::TownScene town;
  NavMeshAgent& early = town.agent(Vec3(-15.0f, 0.0f, -15.0f));
  town.frames(1);
  EXPECT_FALSE(early.isOnNavMesh());
  EXPECT_FALSE(early.setDestination(Vec3(0.0f)));
  EXPECT_EQ(log.count(kDestinationError), 1);
  EXPECT_EQ(early.destination(), Vec3(kInf, kInf, kInf));

  // No tick follows: building the surface has to place the agents already waiting for a mesh.
  town.buildTown();
  EXPECT_TRUE(early.isOnNavMesh());
  EXPECT_TRUE(early.setDestination(Vec3(15.0f, 0.0f, -15.0f)));
}

// --- Leaving the crowd -----------------------------------------------------------------------------------------

TEST_F(NavMeshAgentTest, DeactivatingTheObjectRemovesItsAgentAndReactivatingPlacesItWhereItStands) {
  NavMeshAgent& a = agent(Vec3(-15.0f, 0.0f, 0.0f));
  NavMeshAgent& b = agent(Vec3(15.0f, 0.0f, 0.0f));
  frames(1);
  ASSERT_EQ(navigation.crowd()->agentCount(), 2);

  a.sceneObject().setActive(false);
  // The crowd and the service keep separate counts, and both must drop at once, without a frame in
  // between.
  EXPECT_EQ(navigation.crowd()->agentCount(), 1);
  EXPECT_EQ(navigation.agentCount(), 1);
  EXPECT_FALSE(a.isOnNavMesh());
  // The remaining agent still answers through its own handle.
  EXPECT_TRUE(b.setDestination(Vec3(15.0f, 0.0f, 10.0f)));

  // Moved while out of the crowd. Reactivation has to take the position from the transform, not
  // from where the agent last walked.
  a.transform().setPosition(Vec3(0.0f, 0.0f, -15.0f));
  a.sceneObject().setActive(true);
  EXPECT_EQ(navigation.crowd()->agentCount(), 2);
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_LT(distanceXZ(a.transform().position(), Vec3(0.0f, 0.0f, -15.0f)), 1e-3f);

  // Disabling the component alone must have the same effect on the crowd as deactivating its
  // object.
  a.setEnabled(false);
  EXPECT_EQ(navigation.crowd()->agentCount(), 1);
}

TEST_F(NavMeshAgentTest, DestroyedAgentLeavesTheCrowdAndTheOthersKeepWalking) {
  NavMeshAgent& doomed = agent(Vec3(-15.0f, 0.0f, 0.0f));
  NavMeshAgent& other = agent(Vec3(-15.0f, 0.0f, 5.0f));
  frames(1);
  doomed.setDestination(Vec3(15.0f, 0.0f, 0.0f));
  other.setDestination(Vec3(15.0f, 0.0f, 5.0f));
  // Taken before the destruction, because the plain reference must not be used after it; the Ref
  // is what can still be asked.
  Ref<NavMeshAgent> ref(doomed);
  world.destroy(&doomed.sceneObject());
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(navigation.crowd()->agentCount(), 1);
  EXPECT_EQ(navigation.agentCount(), 1);
  EXPECT_GT(runUntilArrived(other), 0);
  EXPECT_LT(distanceXZ(other.transform().position(), Vec3(15.0f, 0.0f, 5.0f)), 0.3f);
}

TEST(NavigationServiceLifetime, AgentsOutlivingTheirServiceReadAsUnplacedUntilANewOneTakesThemIn) {
  World world;
  world.createEmptyScene();
  world.service<NavigationService>();
  SceneObject& ground = world.createObject("Ground");
  ground.addComponent<MeshRenderer>().shape = MeshShape{.primitive = "plane", .size = Vec3(20.0f, 0.0f, 20.0f)};
  // The kind is left at its default. The agent is expected on the mesh below, so that default has
  // to count as walkable.
  ground.addComponent<NavMeshSource>();
  world.createObject("Navigation").addComponent<NavMeshSurface>();
  NavMeshAgent& a = world.createObject("Human").addComponent<NavMeshAgent>();
  ASSERT_TRUE(a.isOnNavMesh());

  world.destroyService<NavigationService>();
  log::LogCapture log;
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.setDestination(Vec3(5.0f, 0.0f, 0.0f)));
  EXPECT_EQ(log.count(kDestinationError), 1);
  // A frame without the service must pass with the surface and the agent still in the world.
  world.tick(1.0f / 60.0f);

  // Nothing is rebuilt or added by hand here: creating the service has to take in both the
  // existing surface and the existing agent.
  world.service<NavigationService>();
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_TRUE(a.setDestination(Vec3(5.0f, 0.0f, 0.0f)));
}

}  // namespace
}  // namespace engine
