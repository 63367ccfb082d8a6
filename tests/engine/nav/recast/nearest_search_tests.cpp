// The nearest-polygon search grows its box from a small one; its answers must be those of one search over the
// whole box (Detour's own), polygon for polygon and point for point, wherever the source lies: on the street,
// inside a building, under or above a raised deck, beyond the edge of the mesh.
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "build.hpp"
#include "mesh_data.hpp"
#include "town_fixture.hpp"

namespace engine::nav {
namespace {

// The seeded town with two raised decks (one a step up, one a storey up) and a sloped ramp, so that nearest
// points are decided between levels as well as across the ground.
NavMeshGeometry layeredTown() {
  NavMeshGeometry geometry = testing::makeTown();
  geometry.addGroundRectangle(Vec2(-30.0f, -30.0f), Vec2(-18.0f, -18.0f), 0.3f);
  // A terrace a little higher than a step: from beside it, the street below can be nearer by the climb rule.
  geometry.addGroundRectangle(Vec2(-34.0f, 14.0f), Vec2(-22.0f, 26.0f), 1.6f);
  geometry.addGroundRectangle(Vec2(18.0f, 18.0f), Vec2(34.0f, 30.0f), 3.0f);
  geometry.addQuad(Vec3(10.0f, 0.0f, 18.0f), Vec3(18.0f, 3.0f, 18.0f), Vec3(18.0f, 3.0f, 24.0f),
                   Vec3(10.0f, 0.0f, 24.0f));
  return geometry;
}

TEST(NavMeshNearestSearch, GrowingBoxesGiveTheWholeBoxAnswerEverywhere) {
  detail::TileData tile;
  std::string error;
  ASSERT_TRUE(detail::buildTile(layeredTown(), NavMeshBuildSettings{}, tile, error)) << error;
  const std::shared_ptr<const detail::MeshData> data = detail::makeMeshData(tile.data, tile.size, error);
  ASSERT_TRUE(data) << error;
  const detail::QueryPtr query = detail::makeQuery(*data, 64);

  const std::vector<float> reaches = {0.3f, 1.0f, 2.0f, 4.0f, 10.0f, 25.0f};
  const std::vector<float> heights = {-2.0f, 0.0f, 0.2f, 0.45f, 1.0f, 2.9f, 3.3f, 5.0f, 12.0f};
  std::vector<Vec3> sources;
  for (float x = -70.0f; x <= 70.0f; x += 2.7f) {
    for (float z = -70.0f; z <= 70.0f; z += 3.1f) {
      for (const float y : heights) sources.emplace_back(x, y, z);
    }
  }
  // Finely around the terrace, at heights about its own.
  for (float x = -37.0f; x <= -19.0f; x += 0.23f) {
    for (float z = 11.0f; z <= 29.0f; z += 0.37f) {
      for (const float y : {1.55f, 1.7f, 1.85f, 2.0f}) sources.emplace_back(x, y, z);
    }
  }
  int compared = 0, found = 0, differing = 0;
  for (const Vec3& source : sources) {
    const float x = source.x, y = source.y, z = source.z;
    {
      {
        for (const float reach : reaches) {
          const Vec3 half(reach);
          dtPolyRef expectedRef = 0;
          Vec3 expectedPoint(0.0f);
          query->findNearestPoly(detail::ptr(source), detail::ptr(half), &detail::walkableFilter(), &expectedRef,
                                 detail::ptr(expectedPoint));
          dtPolyRef ref = 0;
          Vec3 point(0.0f);
          const bool hit = detail::nearestPoly(*query, source, reach, ref, point);
          ++compared;
          found += hit ? 1 : 0;
          if (hit != (expectedRef != 0) || ref != expectedRef || (hit && point != expectedPoint)) {
            if (++differing <= 10) {
              ADD_FAILURE() << "source (" << x << ", " << y << ", " << z << "), reach " << reach << ": polygon " << ref
                            << " vs " << expectedRef << ", point (" << point.x << ", " << point.y << ", " << point.z
                            << ") vs (" << expectedPoint.x << ", " << expectedPoint.y << ", " << expectedPoint.z << ")";
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(differing, 0) << "of " << compared;
  // The lattice is meant to cover hits and misses alike.
  EXPECT_GT(found, compared / 4);
  EXPECT_LT(found, compared);
}

}  // namespace
}  // namespace engine::nav
