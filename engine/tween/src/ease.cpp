/*
 * Gives the quadratic ease-out, with no clamping of its input.
 */
#include "engine/tween/ease.hpp"

namespace engine::tween {

float easeOutQuad(float x) {
  const float remaining = 1.0f - x;
  return 1.0f - remaining * remaining;
}

}  // namespace engine::tween
