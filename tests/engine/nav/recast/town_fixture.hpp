#pragma once
// Test and benchmark geometry: a town-sized ground plate with a seeded grid of box buildings, and
// small hand-made layouts.
#include <cstdint>

#include "engine/math/random.hpp"
#include "engine/nav/recast/geometry.hpp"

namespace engine::nav::testing {

struct TownLayout {
  float groundHalfSize = 60.0f;  // 120 x 120 m
  int blocksPerSide = 7;         // 49 buildings
  float blockSpacing = 16.0f;
  float minHalfSize = 2.5f;
  float maxHalfSize = 4.5f;
  float maxYawDegrees = 25.0f;
  std::uint32_t seed = 7;
};

inline float draw(Xorshift128& random, float min, float max) {
  return min + (max - min) * static_cast<float>(random.next() >> 8) * (1.0f / 16777216.0f);
}

inline NavMeshGeometry makeTown(const TownLayout& layout = {}) {
  NavMeshGeometry geometry;
  const float h = layout.groundHalfSize;
  // The ground as a grid of quads, the way a level mesh arrives (not one huge triangle pair).
  constexpr int kTiles = 8;
  const float step = 2.0f * h / kTiles;
  for (int i = 0; i < kTiles; ++i) {
    for (int j = 0; j < kTiles; ++j) {
      geometry.addGroundRectangle(Vec2(-h + i * step, -h + j * step), Vec2(-h + (i + 1) * step, -h + (j + 1) * step),
                                  0.0f);
    }
  }
  Xorshift128 random(layout.seed);
  const float first = -0.5f * layout.blockSpacing * static_cast<float>(layout.blocksPerSide - 1);
  for (int i = 0; i < layout.blocksPerSide; ++i) {
    for (int j = 0; j < layout.blocksPerSide; ++j) {
      NavObstacleBox box;
      const float height = draw(random, 3.0f, 12.0f);
      box.center = Vec3(first + i * layout.blockSpacing, 0.5f * height, first + j * layout.blockSpacing);
      box.halfExtents = Vec3(draw(random, layout.minHalfSize, layout.maxHalfSize), 0.5f * height,
                             draw(random, layout.minHalfSize, layout.maxHalfSize));
      box.yawDegrees = draw(random, -layout.maxYawDegrees, layout.maxYawDegrees);
      geometry.addObstacle(box);
    }
  }
  return geometry;
}

// A 20 x 20 m yard with one 4 x 4 m building in the middle.
inline NavMeshGeometry makeYard() {
  NavMeshGeometry geometry;
  geometry.addGroundRectangle(Vec2(-10.0f, -10.0f), Vec2(10.0f, 10.0f), 0.0f);
  geometry.addObstacle({Vec3(0.0f, 2.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f), 0.0f});
  return geometry;
}

// An open 30 x 30 m square.
inline NavMeshGeometry makeSquare() {
  NavMeshGeometry geometry;
  geometry.addGroundRectangle(Vec2(-15.0f, -15.0f), Vec2(15.0f, 15.0f), 0.0f);
  return geometry;
}

// Two 10 x 10 m plates 6 m apart: nothing connects them.
inline NavMeshGeometry makeIslands() {
  NavMeshGeometry geometry;
  geometry.addGroundRectangle(Vec2(-13.0f, -5.0f), Vec2(-3.0f, 5.0f), 0.0f);
  geometry.addGroundRectangle(Vec2(3.0f, -5.0f), Vec2(13.0f, 5.0f), 0.0f);
  return geometry;
}

}  // namespace engine::nav::testing
