#include "game/vorlan/tween/Actions/Scale.hpp"

#include <utility>

namespace VorlanLibrary::Core::Actions {

Scale::Scale(engine::Transform& _target, const engine::Vec3& _endValue, float _duration, float _delay,
             EaseMethod _easingMethod, Callback _onComplete)
    : VorlanOperation(std::move(_easingMethod)),
      startValue_(_target.localScale()),
      target_(_target),
      endValue_(_endValue),
      duration_(_duration),
      delay_(_delay) {
  OnComplete += std::move(_onComplete);
}

engine::Routine Scale::Execute() { return Step(std::static_pointer_cast<Scale>(shared_from_this())); }

engine::Vec3 Scale::StepValue(float eased) const { return startValue_ + Clamp01(eased) * (endValue_ - startValue_); }

engine::Routine Scale::Step(std::shared_ptr<Scale> self) {
  float t = 0.0f;
  if (self->delay_ > 0.0f) co_await engine::waitSeconds(self->delay_);
  for (;;) {
    engine::Transform* target = self->target_.get();
    if (!target) co_return;  // destroyed: end quietly, no value, no callback
    if (!(t < 1.0f)) {
      target->setLocalScale(self->endValue_);
      self->OnComplete();
      co_return;
    }
    t = Advance(t, self->duration_);
    target->setLocalScale(self->StepValue(self->easeMethod()(t)));
    co_await engine::nextFrame();
  }
}

}  // namespace VorlanLibrary::Core::Actions
