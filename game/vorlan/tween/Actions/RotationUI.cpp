/*
 * Steps a turn about Z in local space: the constructor converts the angle to a quaternion and
 * StepValue blends towards it.
 */
#include "game/vorlan/tween/Actions/RotationUI.hpp"

#include <utility>

#include "engine/math/quaternion.hpp"

namespace VorlanLibrary::Core::Actions {

RotationUI::RotationUI(engine::Transform& _target, float _endValue, float _duration, float _delay,
                       EaseMethod _easingMethod, Callback _onComplete, bool isAdd)
    : TransformOperation(_target, _target.localRotation(), engine::quaternion::fromEuler(0.0f, 0.0f, _endValue),
                         _duration, _delay, std::move(_easingMethod), std::move(_onComplete)) {
  // endValue() already holds the converted angle: from 30 degrees about Z, adding 90 ends at 120.
  if (isAdd) setEndValue(endValue() * startValue());
}

engine::Quat RotationUI::StepValue(float eased) const {
  return engine::quaternion::lerp(startValue(), endValue(), Min1(eased));
}

}  // namespace VorlanLibrary::Core::Actions
