#pragma once
// The shared random generator: one Xorshift128 state per process, seeded from OS entropy at start-up
// and reseedable (--seed). All game randomness that must be repeatable goes through it.
#include <cstdint>
#include <random>

#include "engine/math/types.hpp"

namespace engine {

class Xorshift128 {
 public:
  explicit Xorshift128(std::uint32_t seed = 0) { reseed(seed); }
  void reseed(std::uint32_t seed);
  std::uint32_t next();

 private:
  std::uint32_t s_[4]{};
};

namespace random {

// Resets the shared generator.
void seed(std::uint32_t value);
// Seeds from OS entropy; done once at process start.
void seedFromEntropy();
Xorshift128& shared();

// Uniform in [0, 1], both ends included.
float value();
// Uniform in [a, b], both ends included; a and b are swapped when a > b.
float range(float a, float b);
// Integer in [a, b): the upper bound is excluded; a when a == b. For a > b the range (b, a] is used,
// mirroring the exclusive bound (a + out % (b - a) with a negative span).
int range(int a, int b);
// Inclusive integer draw in [a, b], both ends possible: the form the game's rules use.
inline int rangeInclusive(int a, int b) { return range(a, b + 1); }
// A point inside the unit ball (rejection sampling) and on the unit sphere.
Vec3 insideUnitSphere();
Vec3 onUnitSphere();
Vec2 insideUnitCircle();
// A point inside the ball of the given radius around the origin.
Vec3 insideSphere(float radius);

// A fresh general-purpose generator seeded by the system, for the calls that must not touch the shared one.
std::mt19937 fresh();

}  // namespace random
}  // namespace engine
