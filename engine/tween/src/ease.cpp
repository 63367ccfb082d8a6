/*
 * Forwards the default tween curve to its formula in the easing functions.
 */
#include "engine/tween/ease.hpp"

#include "engine/tween/easing.hpp"

namespace engine::tween {

float easeOutQuad(float x) { return easing::outQuad(x); }

}  // namespace engine::tween
