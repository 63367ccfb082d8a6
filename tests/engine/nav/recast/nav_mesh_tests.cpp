/*
 * Exercises NavMesh from end to end: building from geometry, nearest-point queries, random
 * sampling, and saving to and loading from disk. Tests turn fixture or hand-made geometry into a
 * mesh through buildOrFail and then query it, with expectMiss pinning down the exact value a
 * failed query leaves behind. Two tests reuse one mesh across a table of bad inputs, since a
 * refused build or load must leave the earlier mesh in place. The file tests work in a temporary
 * directory that the fixture creates before each test and removes afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/nav/recast/nav_mesh.hpp"
#include "town_fixture.hpp"

namespace engine::nav {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The comparisons are exact because a miss is a fixed value, not a computed one: infinity equals
// infinity under ==, so no tolerance is needed.
void expectMiss(const NavMeshHit& hit) {
  EXPECT_FALSE(hit.hit);
  EXPECT_EQ(hit.position, Vec3(kInf, kInf, kInf));
  EXPECT_EQ(hit.distance, kInf);
  EXPECT_EQ(hit.normal, Vec3(0.0f));
}

// A failed build is reported with EXPECT because gtest's ASSERT macros only work in functions
// returning void. The test therefore carries on with an unbuilt mesh after a failure.
NavMesh buildOrFail(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {}) {
  NavMesh mesh;
  const NavStatus status = mesh.build(geometry, settings);
  EXPECT_TRUE(status.ok()) << status.message();
  return mesh;
}

// Tests a square centred on the origin and ignores height. Both axes must be strictly within the
// half size, so a point on the border counts as outside.
bool insideBox(const Vec3& p, float half) { return std::fabs(p.x) < half && std::fabs(p.z) < half; }

// --- Building ---------------------------------------------------------------------------------------

TEST(NavMeshBuild, TownBuildsWithEveryFootprintCutOut) {
  const NavMeshGeometry town = testing::makeTown();
  const NavMesh mesh = buildOrFail(town);
  ASSERT_TRUE(mesh.isBuilt());
  EXPECT_GT(mesh.polygonCount(), 50);
  float footprints = 0.0f;
  // Half extents are doubled on both axes, hence the factor 4: a box with halves 3 and 2 covers 6
  // x 4 = 24 = 4 * 3 * 2.
  for (const NavObstacleBox& box : town.obstacles) footprints += 4.0f * box.halfExtents.x * box.halfExtents.z;
  // The ground less the footprints, less the agent-radius margin around them and the edges.
  EXPECT_LT(mesh.area(), 120.0f * 120.0f - footprints);
  // The lower bound is deliberately loose, leaving room for the margins lost around buildings and
  // edges, while still catching a build that drops a large part of the ground.
  EXPECT_GT(mesh.area(), 0.8f * (120.0f * 120.0f - footprints) - 2000.0f);

  // No building centre is reachable as a mesh point.
  NavMeshHit hit;
  for (const NavObstacleBox& box : town.obstacles) {
    EXPECT_FALSE(mesh.nearestPoint(Vec3(box.center.x, 0.0f, box.center.z), 0.5f, hit));
  }
  // The town was built with default settings, so these two checks pin the default agent size.
  EXPECT_NEAR(mesh.agentRadius(), 0.5f, 1e-6f);
  EXPECT_NEAR(mesh.agentHeight(), 2.0f, 1e-6f);
}

TEST(NavMeshBuild, RotatedObstacleCutsOutItsRotatedFootprint) {
  NavMeshGeometry geometry;
  geometry.addGroundRectangle(Vec2(-10.0f), Vec2(10.0f), 0.0f);
  // A 12 x 1 m wall turned 45 degrees: +X end towards (+x, -z).
  geometry.addObstacle({Vec3(0.0f, 1.0f, 0.0f), Vec3(6.0f, 1.0f, 0.5f), 45.0f});
  const NavMesh mesh = buildOrFail(geometry);
  NavMeshHit hit;
  // Both probes lie 4 m from the origin, at about (2.83, -2.83) and (2.83, 2.83). The first is on
  // the wall, which reaches 6 m along its axis, and its 0.5 m half thickness plus the agent radius
  // puts the mesh beyond a 0.3 m search. The second is 4 m clear of it. A rotation with the wrong
  // sign would swap the two results.
  const float d = 4.0f / std::sqrt(2.0f);
  EXPECT_FALSE(mesh.nearestPoint(Vec3(d, 0.0f, -d), 0.3f, hit)) << "on the wall's axis";
  EXPECT_TRUE(mesh.nearestPoint(Vec3(d, 0.0f, d), 0.3f, hit)) << "across the wall's axis";
}

TEST(NavMeshBuild, BadInputIsRefusedWithAReasonAndKeepsThePreviousMesh) {
  struct Case {
    const char* name;
    NavMeshGeometry geometry;
    NavMeshBuildSettings settings;
    const char* fragment;
  };
  NavMeshGeometry badIndex = testing::makeSquare();
  // Three indices are added so the list grows by a whole triangle and the out-of-range 99 is the
  // reason for refusal.
  badIndex.indices.push_back(0);
  badIndex.indices.push_back(1);
  badIndex.indices.push_back(99);
  NavMeshGeometry notFinite = testing::makeSquare();
  notFinite.vertices[1].y = std::numeric_limits<float>::quiet_NaN();
  NavMeshGeometry wall;  // a 60 degree ramp
  // The quad rises 8.66 over a run of 5, and 8.66 / 5 is about 1.732, the tangent of 60 degrees.
  wall.addQuad(Vec3(0, 0, 0), Vec3(0, 0, 5), Vec3(5, 8.66f, 5), Vec3(5, 8.66f, 0));
  NavMeshGeometry covered = testing::makeSquare();
  covered.addObstacle({Vec3(0.0f), Vec3(20.0f, 5.0f, 20.0f), 0.0f});
  NavMeshBuildSettings zeroCell;
  zeroCell.cellSize = 0.0f;
  NavMeshBuildSettings steep;
  steep.agentMaxSlope = 95.0f;

  const std::vector<Case> cases = {
      {"no triangles", NavMeshGeometry{}, {}, "no triangles"},
      {"index out of range", badIndex, {}, "refers to vertex 99"},
      {"not finite", notFinite, {}, "vertex 1 is not finite"},
      {"zero cell size", testing::makeSquare(), zeroCell, "cell size"},
      {"slope out of range", testing::makeSquare(), steep, "slope"},
      {"only walls", wall, {}, "no walkable area"},
      {"all covered", covered, {}, "no walkable area"},
  };
  // One valid mesh is shared by all cases, so the polygon count after each refusal shows whether
  // the failed build disturbed it.
  NavMesh mesh = buildOrFail(testing::makeYard());
  const int polygons = mesh.polygonCount();
  for (const Case& c : cases) {
    const NavStatus status = mesh.build(c.geometry, c.settings);
    EXPECT_FALSE(status.ok()) << c.name;
    EXPECT_NE(status.message().find(c.fragment), std::string::npos) << c.name << ": " << status.message();
    // Searching backwards from position 0 can only match at the very start, so this checks for a
    // prefix and not merely for the text somewhere in the message.
    EXPECT_EQ(status.message().rfind("NavMesh build: ", 0), 0u) << c.name;
    EXPECT_EQ(mesh.polygonCount(), polygons) << c.name;
  }
}

// The two corner orders run round the same square in opposite directions, giving normals that
// point up for the first and down for the second. Both must produce ground.
TEST(NavMeshBuild, EitherWindingIsWalkable) {
  NavMeshGeometry clockwise;
  clockwise.addQuad(Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10), Vec3(10, 0, 0));
  NavMeshGeometry counterClockwise;
  counterClockwise.addQuad(Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10), Vec3(0, 0, 10));
  for (const NavMeshGeometry* geometry : {&clockwise, &counterClockwise}) {
    const NavMesh mesh = buildOrFail(*geometry);
    NavMeshHit hit;
    EXPECT_TRUE(mesh.nearestPoint(Vec3(5, 0, 5), 0.1f, hit));
  }
}

// --- Nearest point ----------------------------------------------------------------------------------

TEST(NavMeshNearestPoint, PointAboveTheGroundHitsTheSurfaceBelow) {
  const NavMesh mesh = buildOrFail(testing::makeYard());
  NavMeshHit hit;
  ASSERT_TRUE(mesh.nearestPoint(Vec3(-6.0f, 0.5f, 5.0f), 1.0f, hit));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -6.0f, 1e-4f);
  EXPECT_NEAR(hit.position.z, 5.0f, 1e-4f);
  EXPECT_NEAR(hit.position.y, 0.0f, 0.1f) << "on the ground, not a voxel above it";
  EXPECT_NEAR(hit.distance, glm::length(hit.position - Vec3(-6.0f, 0.5f, 5.0f)), 1e-5f);
  EXPECT_EQ(hit.normal, Vec3(0.0f));
}

TEST(NavMeshNearestPoint, PointInsideABuildingResolvesToTheStreetNextToIt) {
  const NavMesh mesh = buildOrFail(testing::makeYard());
  NavMeshHit hit;
  // The building spans |x|, |z| < 2; the mesh keeps a 0.5 m agent radius away from it.
  ASSERT_TRUE(mesh.nearestPoint(Vec3(1.5f, 0.0f, 0.2f), 3.0f, hit));
  // The mesh should start at 2.5 m, the wall at 2 plus the 0.5 m radius; testing against 2.4
  // leaves 0.1 m of slack.
  EXPECT_FALSE(insideBox(hit.position, 2.4f)) << hit.position.x << ", " << hit.position.z;
  // From x = 1.5 the mesh edge at 2.5 is 1 m away, whereas the nearer z side is 2.5 - 0.2 = 2.3 m
  // away. The tolerance absorbs the coarseness of the built edge.
  EXPECT_NEAR(hit.position.x, 2.5f, 0.35f) << "the nearest side is +x";
  EXPECT_NEAR(hit.position.z, 0.2f, 0.35f);
  EXPECT_NEAR(hit.distance, 1.0f, 0.35f);
}

TEST(NavMeshNearestPoint, MissesGiveTheInfiniteMissValue) {
  const NavMesh mesh = buildOrFail(testing::makeYard());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vec3 source;
    float radius;
  };
  // The diagonal case separates a box search from a true distance: with the yard's corner near
  // 9.5, each axis is 3.5 m off, within 4, but the straight line is about 4.95 m.
  const std::vector<Case> cases = {
      {"street beyond the radius from inside the building", Vec3(0.0f, 0.0f, 0.0f), 1.5f},
      {"far off the mesh", Vec3(100.0f, 0.0f, 100.0f), 5.0f},
      {"high above the mesh", Vec3(0.0f, 50.0f, 8.0f), 10.0f},
      {"diagonal beyond the radius though inside the search box", Vec3(13.0f, 0.0f, 13.0f), 4.0f},
      {"negative radius", Vec3(5.0f, 0.0f, 5.0f), -1.0f},
      {"nan radius", Vec3(5.0f, 0.0f, 5.0f), nan},
      {"nan source", Vec3(nan, 0.0f, 0.0f), 5.0f},
      {"infinite source (a previous miss)", Vec3(kInf, kInf, kInf), 5.0f},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    hit.hit = true;  // a previous answer must not survive a miss
    hit.position = Vec3(1.0f);
    hit.distance = 1.0f;
    EXPECT_FALSE(mesh.nearestPoint(c.source, c.radius, hit)) << c.name;
    expectMiss(hit);
  }
}

TEST(NavMeshNearestPoint, RadiusIsMeasuredAsAStraightLine) {
  const NavMesh mesh = buildOrFail(testing::makeYard());
  NavMeshHit hit;
  // The yard's corner is at about (9.5, 0, 9.5); from (12, 0, 12) that is 3.5 m away on the diagonal.
  EXPECT_FALSE(mesh.nearestPoint(Vec3(12.0f, 0.0f, 12.0f), 3.0f, hit));
  ASSERT_TRUE(mesh.nearestPoint(Vec3(12.0f, 0.0f, 12.0f), 4.0f, hit));
  EXPECT_LE(hit.distance, 4.0f);
  EXPECT_NEAR(hit.distance, std::sqrt(2.0f) * 2.5f, 0.5f);
}

TEST(NavMeshNearestPoint, InfiniteRadiusReachesTheMeshFromAnywhere) {
  const NavMesh mesh = buildOrFail(testing::makeYard());
  NavMeshHit hit;
  ASSERT_TRUE(mesh.nearestPoint(Vec3(500.0f, 20.0f, -300.0f), kInf, hit));
  // Only the two bounds facing the source are checked, since it lies far out towards +x and -z.
  EXPECT_LE(hit.position.x, 10.0f);
  EXPECT_GE(hit.position.z, -10.0f);
}

TEST(NavMeshNearestPoint, EmptyMeshAlwaysMisses) {
  NavMesh mesh;
  NavMeshHit hit;
  EXPECT_FALSE(mesh.isBuilt());
  // With an infinite radius, distance cannot be the cause of the miss; only the lack of a mesh
  // can.
  EXPECT_FALSE(mesh.nearestPoint(Vec3(0.0f), kInf, hit));
  expectMiss(hit);
  Xorshift128 random(1);
  EXPECT_FALSE(mesh.randomPoint(random).has_value());
}

// --- Random points ----------------------------------------------------------------------------------

TEST(NavMeshRandomPoint, PointsLieOnTheMeshOutsideBuildingsAndRepeatForASeed) {
  const NavMesh mesh = buildOrFail(testing::makeYard());
  // Equal seeds must give equal sequences, so the generators are advanced in step, one draw each
  // per pass, and their points compared exactly.
  Xorshift128 first(42), second(42);
  int left = 0;
  for (int i = 0; i < 500; ++i) {
    const std::optional<Vec3> point = mesh.randomPoint(first);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(*point, *mesh.randomPoint(second));
    NavMeshHit hit;
    EXPECT_TRUE(mesh.nearestPoint(*point, 0.05f, hit)) << point->x << ", " << point->z;
    EXPECT_FALSE(insideBox(*point, 2.4f));
    EXPECT_LE(std::fabs(point->x), 10.0f);
    EXPECT_LE(std::fabs(point->z), 10.0f);
    // An even split of 500 points gives 250 with a standard deviation of about 11, so the accepted
    // range of 200 to 300 is wide, yet still exposes sampling that favours one side.
    if (point->x < 0.0f) ++left;
  }
  // The yard is symmetric: about half the points on each side.
  EXPECT_GT(left, 200);
  EXPECT_LT(left, 300);
}

// --- Files ------------------------------------------------------------------------------------------

class NavMeshFile : public ::testing::Test {
 protected:
  // The directory carries the running test's name, which keeps tests of this fixture from
  // overwriting each other's files when run in parallel.
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("tendrils_nav_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(directory_);
    path_ = (directory_ / "town.navmesh").string();
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Stream buffer iterators copy every byte, including those that formatted reading would skip as
  // whitespace. A file that cannot be opened yields an empty vector, which the caller's size check
  // catches.
  std::vector<char> readFile() const {
    std::ifstream file(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  void writeFile(const std::vector<char>& bytes) const {
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path directory_;
  std::string path_;
};

TEST_F(NavMeshFile, SavedMeshLoadsBackAndAnswersTheSame) {
  const NavMesh built = buildOrFail(testing::makeTown());
  ASSERT_TRUE(built.save(path_).ok());
  NavMesh loaded;
  const NavStatus status = loaded.load(path_);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(loaded.polygonCount(), built.polygonCount());
  EXPECT_EQ(loaded.area(), built.area());
  Xorshift128 a(3), b(3);
  for (int i = 0; i < 50; ++i) {
    const Vec3 probe(testing::draw(a, -60, 60), 0.0f, testing::draw(a, -60, 60));
    testing::draw(b, -60, 60);
    testing::draw(b, -60, 60);
    NavMeshHit fromBuilt, fromLoaded;
    // Results are compared whether the probe hits or misses: two misses both hold infinite
    // positions, which compare equal.
    EXPECT_EQ(built.nearestPoint(probe, 3.0f, fromBuilt), loaded.nearestPoint(probe, 3.0f, fromLoaded));
    EXPECT_EQ(fromBuilt.position, fromLoaded.position);
  }
}

TEST_F(NavMeshFile, DamagedFilesAreRefusedWithAReasonAndKeepThePreviousMesh) {
  const NavMesh built = buildOrFail(testing::makeYard());
  ASSERT_TRUE(built.save(path_).ok());
  const std::vector<char> good = readFile();
  ASSERT_GT(good.size(), 100u);

  struct Case {
    const char* name;
    std::vector<char> bytes;
    const char* fragment;
  };
  std::vector<char> flipped = good;
  // XOR with a non-zero mask is certain to change the byte, whereas writing a fixed value might
  // match what was already there.
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5a);
  std::vector<char> badMagic = good;
  badMagic[0] = 'X';
  std::vector<char> newerVersion = good;
  // Byte 4 belongs to the format version, and the expected message must quote the 9 written here.
  newerVersion[4] = 9;
  std::vector<char> longer = good;
  longer.push_back(0);
  const std::vector<Case> cases = {
      {"flipped byte", flipped, "damaged"},
      {"truncated", std::vector<char>(good.begin(), good.end() - 10), "truncated"},
      {"trailing bytes", longer, "trailing"},
      {"header only, cut short", std::vector<char>(good.begin(), good.begin() + 6), "too short"},
      {"bad magic", badMagic, "bad magic"},
      {"other version", newerVersion, "format version 9"},
      {"empty", {}, "too short"},
  };
  // The mesh in memory is a different one from the yard in the file, so data taken over from a
  // refused file can show up in the polygon count.
  NavMesh mesh = buildOrFail(testing::makeSquare());
  const int polygons = mesh.polygonCount();
  for (const Case& c : cases) {
    writeFile(c.bytes);
    const NavStatus status = mesh.load(path_);
    EXPECT_FALSE(status.ok()) << c.name;
    EXPECT_NE(status.message().find(c.fragment), std::string::npos) << c.name << ": " << status.message();
    EXPECT_NE(status.message().find(path_), std::string::npos) << c.name;
    EXPECT_EQ(mesh.polygonCount(), polygons) << c.name;
  }
  // This path lies in the test's own fresh directory and is never written, so opening it has to
  // fail.
  const NavStatus missing = mesh.load((directory_ / "missing.navmesh").string());
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("cannot open"), std::string::npos);
}

TEST_F(NavMeshFile, SavingAnEmptyMeshFails) {
  const NavMesh empty;
  const NavStatus status = empty.save(path_);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("empty"), std::string::npos);
}

}  // namespace
}  // namespace engine::nav
