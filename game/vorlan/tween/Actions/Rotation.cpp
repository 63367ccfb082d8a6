/*
 * Steps a turn in local or world space from one template body. The constructor fixes both end
 * orientations as quaternions, StepValue blends between them, and Write stores the result through
 * InSpace<S>.
 */
#include "game/vorlan/tween/Actions/Rotation.hpp"

#include <utility>

#include "engine/math/quaternion.hpp"

namespace VorlanLibrary::Core::Actions {

template <Space S>
RotationOperation<S>::RotationOperation(engine::Transform& _target, const engine::Quat& _endValue, float _duration,
                                        float _delay, EaseMethod _easingMethod, Callback _onComplete, bool isAdd)
    : TransformOperation(_target, engine::quaternion::fromEuler(InSpace<S>::eulerAngles(_target)), _endValue, _duration,
                         _delay, std::move(_easingMethod), std::move(_onComplete)) {
  // Set in the body because the product needs startValue(), which exists only once the base is
  // constructed.
  if (isAdd) setEndValue(_endValue * startValue());
}

template <Space S>
engine::Quat RotationOperation<S>::StepValue(float eased) const {
  return engine::quaternion::lerp(startValue(), endValue(), Min1(eased));
}

template <Space S>
void RotationOperation<S>::Write(engine::Transform& target, const engine::Quat& value) const {
  InSpace<S>::setRotation(target, value);
}

// The bodies live in this .cpp and the header declares both instances extern, so users could not
// link without these two lines.
template class RotationOperation<Space::Local>;
template class RotationOperation<Space::World>;

}  // namespace VorlanLibrary::Core::Actions
