// The nearest-point query answers from a narrow box first; its result must be exactly what one query over the
// whole search box gives (seeded spawns and wander points depend on it, ties included).
#include <DetourAlloc.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/nav/recast/nav_mesh.hpp"
#include "mesh_data.hpp"
#include "town_fixture.hpp"

namespace engine::nav {
namespace {

TEST(NavMeshNearestPoint, TheNarrowFirstSearchGivesWhatOneFullBoxQueryGives) {
  // The town, plus decks above the street (the query scores a point over a polygon by its height, less the climb).
  NavMeshGeometry geometry = testing::makeTown();
  geometry.addGroundRectangle(Vec2(-30.0f, -30.0f), Vec2(-18.0f, -18.0f), 3.0f);
  geometry.addGroundRectangle(Vec2(10.0f, -6.0f), Vec2(40.0f, 6.0f), 1.2f);
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(geometry).ok());

  // The same mesh data, queried directly with the full box as the reference.
  const auto file = std::filesystem::temp_directory_path() / ("tendrils-nearest-" + std::to_string(::getpid()));
  ASSERT_TRUE(mesh.save(file.string()).ok());
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  std::uint32_t payload = 0;
  std::memcpy(&payload, bytes.data() + 2 * sizeof(std::uint32_t), sizeof(payload));  // magic, version, size
  ASSERT_LE(payload, bytes.size());
  auto* tile = static_cast<unsigned char*>(dtAlloc(payload, DT_ALLOC_PERM));
  std::memcpy(tile, bytes.data() + (bytes.size() - payload), payload);
  std::string error;
  const auto data = detail::makeMeshData(tile, static_cast<int>(payload), error);
  ASSERT_NE(data, nullptr) << error;
  const detail::QueryPtr query = detail::makeQuery(*data, 2048);

  Xorshift128 random(11);
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    const float radius = i % 4 == 0 ? 10.0f : 48.0f;  // a wander point, a spawn point
    const Vec3 source = Vec3(testing::draw(random, -50.0f, 50.0f), testing::draw(random, -radius, radius),
                             testing::draw(random, -50.0f, 50.0f));
    const float half[3] = {radius, radius, radius};
    dtPolyRef ref = 0;
    Vec3 expected(0.0f);
    query->findNearestPoly(&source.x, half, &detail::walkableFilter(), &ref, &expected.x);
    const bool expectHit = ref != 0 && glm::length(expected - source) <= radius;
    NavMeshHit hit;
    ASSERT_EQ(mesh.nearestPoint(source, radius, hit), expectHit) << i;
    if (!expectHit) continue;
    ++hits;
    ASSERT_EQ(hit.position, expected) << i << ": bit for bit";
  }
  EXPECT_GT(hits, 3000);
}

}  // namespace
}  // namespace engine::nav
