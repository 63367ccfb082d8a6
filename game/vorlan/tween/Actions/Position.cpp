#include "game/vorlan/tween/Actions/Position.hpp"

#include <cmath>
#include <utility>

namespace VorlanLibrary::Core::Actions {

template <Space S>
PositionOperation<S>::PositionOperation(engine::Transform& _target, const engine::Vec3& _endValue, float _duration,
                                        float _delay, std::optional<MathTools::BezierCurve> _bezierCurve,
                                        EaseMethod _easingMethod, Callback _onComplete, bool isAdd)
    : TransformOperation(_target, InSpace<S>::position(_target), _endValue, _duration, _delay, std::move(_easingMethod),
                         std::move(_onComplete)),
      bezierCurve_(std::move(_bezierCurve)) {
  if (isAdd) setEndValue(startValue() + _endValue);
}

template <Space S>
engine::Vec3 PositionOperation<S>::StepValue(float eased) const {
  const engine::Vec3 start = startValue();
  if (bezierCurve_) {
    // The one difference between the spaces: a local move on a curve stops at the end value, a world move
    // follows the ease beyond it. A non-finite progress (a zero duration, a circular ease past its end) is a
    // complete one in both, as on every other path.
    const float k = S == Space::Local ? Min1(eased) : (std::isfinite(eased) ? eased : 1.0f);
    return MathTools::BezierCurve::QuadraticBezierCurves(start, start + bezierCurve_->p0(), start + bezierCurve_->p1(),
                                                         endValue(), k);
  }
  return Lerp01(start, endValue(), eased);
}

template <Space S>
void PositionOperation<S>::Write(engine::Transform& target, const engine::Vec3& value) const {
  InSpace<S>::setPosition(target, value);
}

template class PositionOperation<Space::Local>;
template class PositionOperation<Space::World>;

}  // namespace VorlanLibrary::Core::Actions
