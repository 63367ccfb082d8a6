/*
 * Turns an authored Ease value into the function that computes its curve.
 */
#include "engine/tween/ease_type.hpp"

#include "engine/tween/ease.hpp"
#include "engine/tween/easing.hpp"

namespace engine::tween {

EaseFunction easeFunction(Ease ease) {
  switch (ease) {
    case Ease::Linear: return &easing::linear;
    case Ease::InQuad: return &easing::inQuad;
    case Ease::OutQuad: return &easeOutQuad;
    case Ease::InOutQuad: return &easing::inOutQuad;
    case Ease::InCubic: return &easing::inCubic;
    case Ease::OutCubic: return &easing::outCubic;
    case Ease::InOutCubic: return &easing::inOutCubic;
    case Ease::InSine: return &easing::inSine;
    case Ease::OutSine: return &easing::outSine;
    case Ease::InOutSine: return &easing::inOutSine;
    case Ease::OutBack: return &easing::outBack;
  }
  // Reached only by a value outside the cases, such as an integer cast to Ease; the caller still
  // gets a callable curve, the same one as OutQuad.
  return &easeOutQuad;
}

}  // namespace engine::tween
