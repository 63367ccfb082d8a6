/*
 * Simulates a one-shot burst of particles. The constructor creates them all at the origin from a
 * seeded generator, and update then moves, ages, fades and removes them; none are added later.
 */
#include "engine/render/gl/particles.hpp"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/math/random.hpp"

namespace engine::render {

namespace {

// Keeps 24 bits, which a float holds exactly, and includes both ends: 0xFFFFFF gives exactly 1.
float unit(Xorshift128& rng) { return static_cast<float>(rng.next() & 0xFFFFFFu) / static_cast<float>(0xFFFFFF); }

// A direction inside the cone of half angle spread around axis, uniform over the cap's area.
Vec3 coneDirection(Xorshift128& rng, const Vec3& axis, float spreadDegrees) {
  const Vec3 z = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(0, 1, 0);
  const Vec3 x = glm::normalize(glm::cross(z, std::abs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
  const Vec3 y = glm::cross(z, x);
  const float cosMax = std::cos(glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f)));
  // Equal steps in cosine cover equal areas on a sphere. A spread of 0 gives the axis itself, and
  // 180 covers the whole sphere.
  const float cosTheta = 1.0f - unit(rng) * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = unit(rng) * 6.2831853f;
  return z * cosTheta + (x * std::cos(phi) + y * std::sin(phi)) * sinTheta;
}

}  // namespace

ParticleBurst::ParticleBurst(const ParticleBurstDefinition& definition) : definition_(definition) {
  Xorshift128 rng(definition.seed);
  const int count = std::max(definition.count, 0);
  particles_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = definition.origin;
    // The order of draws, speed, then direction, then lifetime, decides what a seed produces;
    // reordering them changes existing bursts.
    const float speed = definition.speedMin + (definition.speedMax - definition.speedMin) * unit(rng);
    p.velocity = coneDirection(rng, definition.direction, definition.spreadDegrees) * speed;
    p.lifetime =
        std::max(definition.lifetimeMin + (definition.lifetimeMax - definition.lifetimeMin) * unit(rng), 1e-3f);
    p.size = definition.startSize;
    p.color = definition.startColor;
    particles_.push_back(p);
  }
}

void ParticleBurst::update(float seconds) {
  if (seconds <= 0.0f) return;
  // Drag 2 over 0.1 seconds keeps 0.8 of the velocity. The floor at 0 makes a long step stop
  // particles instead of reversing them.
  const float dragFactor = std::max(0.0f, 1.0f - definition_.drag * seconds);
  for (Particle& p : particles_) {
    p.velocity = (p.velocity + definition_.gravity * seconds) * dragFactor;
    p.position += p.velocity * seconds;
    p.age += seconds;
    // The lifetime floor of 0.001 set at creation keeps this division valid.
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = definition_.startSize + (definition_.endSize - definition_.startSize) * t;
    p.color = lerp(definition_.startColor, definition_.endColor, t);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine::render
