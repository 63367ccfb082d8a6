/*
 * Moves a transform within its parent's space, straight or along a curve. The constructor fixes
 * both ends, and Step advances the progress once per frame, passes it through the ease and writes
 * what StepValue returns.
 */
#include "game/vorlan/tween/Actions/LocalPosition.hpp"

#include <utility>

namespace VorlanLibrary::Core::Actions {

LocalPosition::LocalPosition(engine::Transform& _target, const engine::Vec3& _endValue, float _duration, float _delay,
                             std::optional<MathTools::BezierCurve> _bezierCurve, EaseMethod _easingMethod,
                             Callback _onComplete, bool isAdd)
    : VorlanOperation(std::move(_easingMethod)),
      startValue_(_target.localPosition()),
      target_(_target),
      endValue_(isAdd ? startValue_ + _endValue : _endValue),
      duration_(_duration),
      delay_(_delay),
      bezierCurve_(std::move(_bezierCurve)) {
  OnComplete += std::move(_onComplete);
}

engine::Routine LocalPosition::Execute() { return Step(std::static_pointer_cast<LocalPosition>(shared_from_this())); }

engine::Vec3 LocalPosition::StepValue(float eased) const {
  if (bezierCurve_) {
    return MathTools::BezierCurve::QuadraticBezierCurves(startValue_, startValue_ + bezierCurve_->p0(),
                                                         startValue_ + bezierCurve_->p1(), endValue_, Min1(eased));
  }
  return startValue_ + Clamp01(eased) * (endValue_ - startValue_);
}

engine::Routine LocalPosition::Step(std::shared_ptr<LocalPosition> self) {
  float t = 0.0f;
  if (self->delay_ > 0.0f) co_await engine::waitSeconds(self->delay_);
  for (;;) {
    // Fetched again on every pass, because the target can be destroyed during a wait.
    engine::Transform* target = self->target_.get();
    if (!target) co_return;  // destroyed: end quietly, no value, no callback
    // Written as a negation so that a NaN progress also finishes instead of looping on. The end
    // value is written a frame after the last blended one.
    if (!(t < 1.0f)) {
      target->setLocalPosition(self->endValue_);
      self->OnComplete();
      co_return;
    }
    t = Advance(t, self->duration_);
    target->setLocalPosition(self->StepValue(self->easeMethod()(t)));
    co_await engine::nextFrame();
  }
}

}  // namespace VorlanLibrary::Core::Actions
