#pragma once
// A burst of coloured quads (splashes, sparks): all particles spawn at once and fly with gravity,
// drag, shrinking and fading. Simulated on the CPU by ParticleBurst; the renderer draws any number
// of bursts as camera-facing quads in one draw call per texture.
#include <cstdint>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/types.hpp"

namespace engine::render {

struct ParticleBurstDefinition {
  Vec3 origin{0.0f, 0.0f, 0.0f};
  int count = 24;
  Vec3 direction{0.0f, 1.0f, 0.0f};  // centre of the emission cone
  float spreadDegrees = 60.0f;       // half angle of the cone (180: every direction)
  float speedMin = 2.0f;             // metres per second
  float speedMax = 5.0f;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float drag = 0.0f;  // fraction of speed lost per second
  float lifetimeMin = 0.5f;
  float lifetimeMax = 0.9f;
  float startSize = 0.25f;  // metres
  float endSize = 0.05f;
  Color startColor{1.0f, 0.2f, 0.15f, 1.0f};
  Color endColor{0.6f, 0.0f, 0.0f, 0.0f};  // alpha 0 fades out
  std::uint32_t seed = 1;                  // same seed, same burst
};

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.0f;
  Color color;
};

class ParticleBurst {
 public:
  explicit ParticleBurst(const ParticleBurstDefinition& definition);

  // Advances by seconds (>= 0); particles past their lifetime are dropped.
  void update(float seconds);
  bool finished() const { return particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  const ParticleBurstDefinition& definition() const { return definition_; }

 private:
  ParticleBurstDefinition definition_;
  std::vector<Particle> particles_;
};

}  // namespace engine::render
