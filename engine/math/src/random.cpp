/*
 * Supplies random numbers from one shared Xorshift128 generator, so every draw advances the
 * sequence seen by later callers and the same seed replays the same sequence. The sphere and
 * circle samplers reject points and draw again, so they use a varying number of draws. fresh
 * stands apart: it returns a separate, entropy-seeded engine and leaves the shared state alone.
 */
#include "engine/math/random.hpp"

#include <cmath>

namespace engine {

void Xorshift128::reseed(std::uint32_t seed) {
  s_[0] = seed;
  // The + 1 keeps the state from being all zero, which next would never leave: seed 0 gives 0, 1,
  // 1812433254 and so on.
  for (int i = 1; i < 4; ++i) s_[i] = s_[i - 1] * 1812433253u + 1u;
}

std::uint32_t Xorshift128::next() {
  std::uint32_t t = s_[0];
  t ^= t << 11;
  t ^= t >> 8;
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t;
  return s_[3];
}

namespace random {

Xorshift128& shared() {
  static Xorshift128 generator{std::random_device{}()};
  return generator;
}

void seed(std::uint32_t value) { shared().reseed(value); }
void seedFromEntropy() { shared().reseed(std::random_device{}()); }

// Keeps 23 bits and divides by their maximum, so both 0 and 1 can come out.
float value() { return static_cast<float>(shared().next() & 0x7FFFFFu) / 8388607.0f; }

float range(float a, float b) {
  if (a > b) std::swap(a, b);
  return b + (a - b) * value();
}

int range(int a, int b) {
  // Returns without drawing, so the shared sequence does not advance.
  if (a == b) return a;
  const std::uint32_t out = shared().next();
  if (a < b) {
    // The difference is taken in 64 bits because b - a can overflow int. range(0, 3) yields 0, 1
    // or 2; range(3, 0) below yields 3, 2 or 1.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + out % span);
  }
  // a > b: mirror of the exclusive bound, (b, a].
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(a) - b);
  return static_cast<int>(static_cast<std::int64_t>(a) - out % span);
}

Vec3 insideUnitSphere() {
  for (;;) {
    const Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

Vec3 onUnitSphere() {
  for (;;) {
    const Vec3 p = insideUnitSphere();
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // Points very near the centre are drawn again, since dividing by a tiny length would give a
    // poor direction.
    if (len > 1e-4f) return p / len;
  }
}

Vec2 insideUnitCircle() {
  for (;;) {
    const Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Vec3 insideSphere(float radius) { return insideUnitSphere() * radius; }

std::mt19937 fresh() { return std::mt19937{std::random_device{}()}; }

}  // namespace random
}  // namespace engine
