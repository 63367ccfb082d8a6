/*
 * Builds navigation meshes from small scenes and checks them through nearest-point queries, the
 * mesh area, the log and, at the end, a walking agent. Sources are placed first and the surface is
 * added last, because adding it in code builds the mesh at once from what the world then holds.
 * The bake tests repeat that build in fresh worlds that share only a folder on disk, so a reused
 * mesh can only have come from the file. The last test loads everything from scene text instead,
 * with the surface listed before its sources.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/components/navigation.hpp"
#include "engine/nav/components/register_types.hpp"
#include "engine/render/components/register_types.hpp"
#include "town_scene.hpp"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The town helper is mixed in as a second base, so each test gets its own world and navigation
// service and can call ground(), building() and surface() directly.
class NavMeshSurfaceTest : public ::testing::Test, public testing::TownScene {};

// A miss fills in the whole hit, with infinite position and distance and a zero normal. Exact
// comparison works because infinity equals itself.
void expectMiss(const NavHit& hit) {
  EXPECT_FALSE(hit.hit);
  EXPECT_EQ(hit.position, Vec3(kInf, kInf, kInf));
  EXPECT_EQ(hit.distance, kInf);
  EXPECT_EQ(hit.normal, Vec3(0.0f));
}

// --- Building from the scene -----------------------------------------------------------------------------------

TEST_F(NavMeshSurfaceTest, BuildsFromMarkedSourcesOnlyAndLogsTheTime) {
  log::LogCapture log;
  ground();
  for (const auto& b : kBuildings) building(b[0], b[1]);
  // An unmarked box is not an obstacle, and an inactive building is left out.
  SceneObject& decoration = world.createObject("Kiosk");
  decoration.transform().setPosition(Vec3(0.0f, 1.0f, 15.0f));
  decoration.addComponent<MeshRenderer>().shape = MeshShape{.primitive = "box", .size = Vec3(4.0f, 2.0f, 4.0f)};
  // Switched off before the surface is added, so the build sees four active obstacles instead of
  // five.
  building(0.0f, -15.0f).setActive(false);

  // The local variable hides the helper of the same name, hence this->.
  NavMeshSurface& surface = this->surface();
  ASSERT_TRUE(surface.isBuilt());
  EXPECT_EQ(surface.collectSources().obstacles.size(), 4u);
  EXPECT_TRUE(log.contains("NavMeshSurface on Navigation (SceneObject): built in"));
  EXPECT_TRUE(log.contains("4 obstacles"));
  EXPECT_GT(surface.lastBuildMilliseconds(), 0.0f);
  // The walkable area: the plate shrunk by the agent radius, less four footprints grown by it (each by up to
  // 1.5 m, with the voxel rounding).
  EXPECT_LT(surface.mesh().area(), 40.0f * 40.0f - 4.0f * 6.0f * 6.0f);
  // The bounds come to 1456 and 1120 square metres: 1600 less four 36 m² footprints above, and a
  // 38 m plate less four 81 m² holes below.
  EXPECT_GT(surface.mesh().area(), 38.0f * 38.0f - 4.0f * 9.0f * 9.0f);
  // The service points at the surface's own mesh, not at a copy.
  EXPECT_EQ(navigation.mesh(), &surface.mesh());
}

TEST_F(NavMeshSurfaceTest, NearestPointFindsTheMeshWithinTheRadiusAndMissesWithTheInfiniteValue) {
  buildTown();
  struct Row {
    const char* what;
    Vec3 source;
    float radius;
    int areaMask;
    bool hit;
    Vec3 expected;  // when hit
  };
  // The building at (6, 6) covers z from 3 to 9, and the agent radius moves the mesh edge to about
  // 9.5. From z = 8 that edge is 1.5 m away, within the 2 m radius; from the centre it is 3.5 m
  // away, out of reach.
  const Row rows[] = {
      {"above open ground", {1.0f, 1.0f, 1.0f}, 2.0f, Navigation::kAllAreas, true, {1.0f, 0.0f, 1.0f}},
      {"walkable area only", {1.0f, 0.5f, 1.0f}, 2.0f, 1 << Navigation::kWalkableArea, true, {1.0f, 0.0f, 1.0f}},
      {"inside a building, edge within reach", {6.0f, 0.0f, 8.0f}, 2.0f, -1, true, {6.0f, 0.0f, 9.5f}},
      {"inside a building, edge out of reach", {6.0f, 0.0f, 6.0f}, 2.0f, -1, false, {}},
      {"far outside the town", {100.0f, 0.0f, 100.0f}, 10.0f, -1, false, {}},
      {"an area the mesh does not have", {1.0f, 0.0f, 1.0f}, 2.0f, 1 << 3, false, {}},
      {"no area at all", {1.0f, 0.0f, 1.0f}, 2.0f, 0, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    NavHit hit;
    const bool found = Navigation::nearestPoint(row.source, hit, row.radius, row.areaMask);
    EXPECT_EQ(found, row.hit);
    if (!row.hit) {
      expectMiss(hit);
      continue;
    }
    EXPECT_TRUE(hit.hit);
    // The tolerances allow for an edge that follows voxels rather than the exact outline. The
    // distance below is held much tighter, as it must agree with whatever position was returned.
    EXPECT_NEAR(hit.position.x, row.expected.x, 0.35f);
    EXPECT_NEAR(hit.position.y, row.expected.y, 0.25f);
    EXPECT_NEAR(hit.position.z, row.expected.z, 0.35f);
    EXPECT_NEAR(hit.distance, glm::length(hit.position - row.source), 1e-4f);
    EXPECT_EQ(hit.normal, Vec3(0.0f));
  }
}

TEST(NavigationWithoutMesh, NearestPointMissReturnsInfinity) {
  World world;
  NavHit hit;
  hit.hit = true;  // stale content is overwritten
  EXPECT_FALSE(Navigation::nearestPoint(Vec3(0.0f), hit, 100.0f));
  expectMiss(hit);

  // The same query again, now that the navigation service exists but no surface has given it a
  // mesh.
  world.service<NavigationService>();
  EXPECT_FALSE(Navigation::nearestPoint(Vec3(0.0f), hit, 100.0f));
  expectMiss(hit);
}

TEST_F(NavMeshSurfaceTest, NoWalkableSourcesIsReportedAndLeavesNoMesh) {
  log::LogCapture log;
  // An obstacle alone gives the build nothing to walk on.
  building(0.0f, 0.0f);
  NavMeshSurface& surface = this->surface();
  EXPECT_FALSE(surface.isBuilt());
  EXPECT_EQ(navigation.mesh(), nullptr);
  EXPECT_EQ(log.countAt(log::Level::Error), 1);
  EXPECT_TRUE(log.contains("NavMeshSurface on Navigation (SceneObject): "));
}

TEST_F(NavMeshSurfaceTest, RotatedAndScaledSourcesArePlacedByTheirTransform) {
  SceneObject& plate = ground();
  plate.transform().setLocalScale(Vec3(0.5f, 1.0f, 0.5f));  // 20 x 20 m
  SceneObject& wall = building(0.0f, 0.0f);
  wall.transform().setLocalScale(Vec3(3.0f, 1.0f, 0.25f));   // 18 x 1.5 m
  wall.transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // now long along z
  surface();
  NavHit hit;
  // At half scale the plate ends at x = 10, so the point is 5 m beyond it and a 4 m search can't
  // reach. At full size the plate would run to 20 and the query would hit.
  EXPECT_FALSE(Navigation::nearestPoint(Vec3(15.0f, 0.0f, 0.0f), hit, 4.0f)) << "the plate was scaled down";
  // Turned by 90 degrees, the wall covers z from -9 to 9 but x only to 0.75 either side. Without
  // the turn this point would be open ground, and the (5, 0, 0) queried next would lie inside the
  // wall.
  EXPECT_FALSE(Navigation::nearestPoint(Vec3(0.0f, 0.0f, 8.0f), hit, 0.5f)) << "the wall runs along z";
  EXPECT_TRUE(Navigation::nearestPoint(Vec3(5.0f, 0.0f, 0.0f), hit, 0.5f));
}

// --- Bake files ------------------------------------------------------------------------------------------------

class NavMeshBakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture don't find each other's bakes.
    // Leftovers from an earlier run are removed before the test starts.
    folder_ = std::filesystem::temp_directory_path() /
              ("tendrils-navbake-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A fresh town in a fresh world, with one building at buildingX; returns whether the mesh came from the file.
  bool buildOnce(float buildingX, float& area) {
    // The town is local and gone on return, so nothing but the bake folder carries over from one
    // call to the next.
    testing::TownScene town;
    town.ground();
    town.building(buildingX, 0.0f);
    SceneObject& object = town.world.createObject("Navigation");
    // Added in code, it builds at once from an empty bake field (a scene file sets the field before that).
    auto& surface = object.addComponent<NavMeshSurface>();
    surface.bakeFile = (folder_ / "town.navmesh").string();
    // The second build is the one that knows the bake path, and loadedFromBakeFile below reports
    // on it.
    EXPECT_TRUE(surface.rebuild());
    area = surface.mesh().area();
    return surface.loadedFromBakeFile();
  }

  std::filesystem::path folder_;
};

TEST_F(NavMeshBakeTest, SameInputsLoadTheBakeFileAndChangedInputsRebuildIt) {
  float first = 0.0f, second = 0.0f, moved = 0.0f, again = 0.0f;
  EXPECT_FALSE(buildOnce(0.0f, first));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "town.navmesh"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "town.navmesh.inputs"));

  // Nothing has changed since the first call, so the file is loaded and gives the same area.
  EXPECT_TRUE(buildOnce(0.0f, second));
  EXPECT_FLOAT_EQ(second, first);

  EXPECT_FALSE(buildOnce(12.0f, moved)) << "a moved building must not reuse the old mesh";
  // The third call replaced the bake with one for x = 12, which this call can now load.
  EXPECT_TRUE(buildOnce(12.0f, again));
  EXPECT_FLOAT_EQ(again, moved);
}

TEST_F(NavMeshBakeTest, DamagedBakeFileIsReportedAndRebuilt) {
  float area = 0.0f;
  buildOnce(0.0f, area);
  {
    // Only the mesh file is overwritten. The .inputs file beside it still matches the scene, so
    // the damage has to be noticed while reading the mesh itself.
    std::ofstream damage(folder_ / "town.navmesh", std::ios::binary | std::ios::trunc);
    damage << "not a mesh";
  }
  log::LogCapture log;
  float rebuilt = 0.0f;
  EXPECT_FALSE(buildOnce(0.0f, rebuilt));
  EXPECT_FLOAT_EQ(rebuilt, area);
  EXPECT_TRUE(log.contains("bake file not used"));
}

// The game runs with bake writing off: a stale bake is reported and the mesh built in memory, the file left as it
// is (the content tools bake it again); a missing one is reported too.
TEST_F(NavMeshBakeTest, WithBakeWritingOffAStaleBakeIsRebuiltReportedAndLeftAlone) {
  float area = 0.0f;
  {
    log::LogCapture log;
    // The switch is static and applies to every surface, so it outlives the towns made by
    // buildOnce. The last line turns it back on for the tests that follow.
    NavMeshSurface::setBakeWriting(false);
    EXPECT_FALSE(buildOnce(0.0f, area));
    EXPECT_TRUE(log.contains("no bake file"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "town.navmesh"));
  }
  NavMeshSurface::setBakeWriting(true);
  EXPECT_FALSE(buildOnce(0.0f, area));  // the tools' bake
  // The time and the first line of the .inputs file are kept, so that a rewrite shows up even if
  // it produced the same text.
  const auto baked = std::filesystem::last_write_time(folder_ / "town.navmesh.inputs");
  std::ifstream inputs(folder_ / "town.navmesh.inputs");
  std::string hash;
  std::getline(inputs, hash);

  NavMeshSurface::setBakeWriting(false);
  log::LogCapture log;
  float moved = 0.0f;
  EXPECT_FALSE(buildOnce(12.0f, moved)) << "a moved building must not reuse the old mesh";
  EXPECT_TRUE(log.contains("was made from other sources or settings"));
  std::ifstream after(folder_ / "town.navmesh.inputs");
  std::string still;
  std::getline(after, still);
  EXPECT_EQ(still, hash);
  EXPECT_EQ(std::filesystem::last_write_time(folder_ / "town.navmesh.inputs"), baked);
  // Writing is off but reading is not: with the building back at 0, the untouched bake matches
  // again and is loaded.
  EXPECT_TRUE(buildOnce(0.0f, area)) << "the bake still serves the sources it was made from";
  NavMeshSurface::setBakeWriting(true);
}

// --- Scene files -----------------------------------------------------------------------------------------------

// The surface comes first in the file: it builds before the sources after it have had their hooks.
TEST(NavMeshSurfaceScene, SceneFileBuildsTheMeshAtLoadFromSourcesListedAnywhere) {
  // The scene text names components by type, so both sets of types must be registered before it is
  // loaded.
  render_components::registerTypes(TypeRegistry::global());
  nav_components::registerTypes(TypeRegistry::global());
  World world;
  NavigationService& navigation = world.service<NavigationService>();
  const char* text = R"({
    "objects": [
      {"name": "Navigation", "components": [{"type": "NavMeshSurface", "fields": {"agentRadius": 0.4}}]},
      {"name": "Human", "position": [-8, 0, 0], "components": [{"type": "NavMeshAgent", "fields": {"speed": 5}}]},
      {"name": "Ground", "components": [
        {"type": "MeshRenderer", "fields": {"shape": {"primitive": "plane", "size": [20, 0, 20]}}},
        {"type": "NavMeshSource", "fields": {"kind": "Walkable"}}]},
      {"name": "Shed", "position": [0, 1, 0], "components": [
        {"type": "MeshRenderer", "fields": {"shape": {"primitive": "box", "size": [4, 2, 4]}}},
        {"type": "NavMeshSource", "fields": {"kind": "Obstacle"}}]}
    ]
  })";
  // The world loads scenes by index, so the text is wrapped as build scene 0, whose loader runs
  // inside loadSceneNow(0).
  world.setBuildScenes({SceneSource{"Yard", [&](World& w, Scene& scene, std::string& error) {
                                      return loadSceneText(w, scene, text, "yard.json", error);
                                    }}});
  ASSERT_TRUE(world.loadSceneNow(0)) << world.lastSceneError();
  ASSERT_NE(navigation.mesh(), nullptr);
  EXPECT_EQ(navigation.mesh()->agentRadius(), 0.4f);
  NavHit hit;
  // The shed reaches 2 m from the origin on x and z, so a 1 m search from its centre finds no
  // mesh.
  EXPECT_FALSE(Navigation::nearestPoint(Vec3(0.0f), hit, 1.0f)) << "the shed is cut out";

  NavMeshAgent* human = world.find("Human")->getComponent<NavMeshAgent>();
  // The agent stands before the ground in the file and must still end up on the mesh.
  ASSERT_TRUE(human->isOnNavMesh());
  EXPECT_EQ(human->speed, 5.0f);
  human->setDestination(Vec3(8.0f, 0.0f, 0.0f));
  // Ten seconds of frames. The straight way is 16 m, or 3.2 s at speed 5, but the shed blocks it,
  // so the rest leaves room for the detour.
  for (int i = 0; i < 60 * 10; ++i) world.tick(1.0f / 60.0f);
  EXPECT_NEAR(human->transform().position().x, 8.0f, 0.3f);
}

}  // namespace
}  // namespace engine
