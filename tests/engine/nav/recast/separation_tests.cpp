// The push-apart resolves overlapping pairs one after the other, and each correction is seen by the next pair, so
// its result depends on the pair order. However the candidate pairs are tested (one by one or several at once), the
// bodies must end exactly where that one-pair-at-a-time order puts them: the figures below were recorded from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "separation.hpp"

namespace engine::nav::detail {
namespace {

struct Crowd {
  const char* name;
  int bodies;
  float side;        // the bodies are spread over a square this wide
  float stillShare;  // the share of immovable bodies
  int coincident;    // pairs placed on one spot
  bool withNaN;      // one body at a NaN position
};

std::vector<SeparationBody> makeCrowd(const Crowd& crowd) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<SeparationBody> bodies;
  for (int i = 0; i < crowd.bodies; ++i) {
    SeparationBody body{};
    body.x = (unit(random) - 0.5f) * crowd.side;
    body.z = (unit(random) - 0.5f) * crowd.side;
    body.y = unit(random) < 0.1f ? 2.5f : 0.0f;  // a few on a deck above
    const float heading = unit(random) * 6.2831853f;
    const bool moving = unit(random) < 0.7f;
    body.moveX = moving ? std::cos(heading) : 0.0f;
    body.moveZ = moving ? std::sin(heading) : 0.0f;
    body.radius = 0.3f + 0.3f * unit(random);
    body.height = 2.0f;
    body.movable = unit(random) >= crowd.stillShare;
    bodies.push_back(body);
  }
  for (int i = 0; i < crowd.coincident && 2 * i + 1 < crowd.bodies; ++i) {
    bodies[static_cast<std::size_t>(2 * i + 1)].x = bodies[static_cast<std::size_t>(2 * i)].x;
    bodies[static_cast<std::size_t>(2 * i + 1)].z = bodies[static_cast<std::size_t>(2 * i)].z;
  }
  if (crowd.withNaN) {
    // Its cell is the first column at its z, among bodies there; every test of it fails, so it is resolved.
    SeparationBody& body = bodies[bodies.size() / 2];
    body.x = std::numeric_limits<float>::quiet_NaN();
    body.z = bodies[0].z;
  }
  return bodies;
}

// FNV-1a over the bits of every body's position.
std::uint64_t positionsHash(const std::vector<SeparationBody>& bodies) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const SeparationBody& body : bodies) {
    for (const float value : {body.x, body.y, body.z}) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      for (int byte = 0; byte < 4; ++byte) {
        hash ^= (bits >> (8 * byte)) & 0xFFu;
        hash *= 1099511628211ull;
      }
    }
  }
  return hash;
}

TEST(Separation, BodiesEndWhereResolvingOnePairAfterTheOtherPutsThem) {
  struct Case {
    Crowd crowd;
    std::uint64_t expected;
  };
  const std::vector<Case> cases = {
      {{"sparse", 300, 80.0f, 0.0f, 0, false}, 0xa7bbb8ad05b1f5dbull},
      {{"dense", 2000, 40.0f, 0.0f, 0, false}, 0x5d78f72fc603910eull},
      {{"dense with still bodies", 2000, 40.0f, 0.3f, 0, false}, 0xeab3ca6922d14607ull},
      {{"coincident pairs", 600, 30.0f, 0.1f, 40, false}, 0x7e298bb5348966ddull},
      {{"a NaN among them", 600, 30.0f, 0.0f, 0, true}, 0x6ada1ad8f7ea186ull},
      {{"tiny cells at the grid's size cap", 50, 2000.0f, 0.0f, 5, false}, 0x8270ba4b6981a5dull},
  };
  for (const Case& c : cases) {
    std::vector<SeparationBody> bodies = makeCrowd(c.crowd);
    SeparationGrid grid;
    const float half = c.crowd.side / 2.0f;  // the NaN body lands in the first column, among others
    grid.setBounds(-half, -half, half, half);
    for (int update = 0; update < 3; ++update) grid.separate(bodies, 4);
    EXPECT_EQ(positionsHash(bodies), c.expected) << c.crowd.name;
  }
}

}  // namespace
}  // namespace engine::nav::detail
