#pragma once
// Creation parameters of a character: an upright capsule moved by explicit displacements.
#include "engine/math/types.hpp"

namespace engine::physics {

struct CharacterDesc {
  Vec3 position{0.0f, 0.0f, 0.0f};  // Centre of the capsule.
  float radius = 0.5f;
  float height = 2.0f;  // End to end, caps included; at least 2 * radius.
  // Degrees from horizontal: steeper ground is a wall to walk against and a slide to stand on.
  float slopeLimit = 45.0f;
  // Metres: ledges up to this high are climbed while walking. Must be below height.
  float stepOffset = 0.3f;
  // Metres kept between the capsule and what it touches, so the next sweep does not start in contact.
  float skinWidth = 0.01f;
  int layer = 0;  // 0..31, for ray casts.
};

}  // namespace engine::physics
