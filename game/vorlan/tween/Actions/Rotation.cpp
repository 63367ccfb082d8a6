#include "game/vorlan/tween/Actions/Rotation.hpp"

#include <utility>

#include "engine/math/quaternion.hpp"

namespace VorlanLibrary::Core::Actions {

Rotation::Rotation(engine::Transform& _target, const engine::Quat& _endValue, float _duration, float _delay,
                   EaseMethod _easingMethod, Callback _onComplete, bool isAdd)
    : VorlanOperation(std::move(_easingMethod)),
      startValue_(engine::quaternion::fromEuler(_target.eulerAngles())),
      target_(_target),
      endValue_(isAdd ? _endValue * startValue_ : _endValue),
      duration_(_duration),
      delay_(_delay) {
  OnComplete += std::move(_onComplete);
}

engine::Routine Rotation::Execute() { return Step(std::static_pointer_cast<Rotation>(shared_from_this())); }

engine::Quat Rotation::StepValue(float eased) const {
  return engine::quaternion::lerp(startValue_, endValue_, Min1(eased));
}

engine::Routine Rotation::Step(std::shared_ptr<Rotation> self) {
  float t = 0.0f;
  if (self->delay_ > 0.0f) co_await engine::waitSeconds(self->delay_);
  for (;;) {
    engine::Transform* target = self->target_.get();
    if (!target) co_return;  // destroyed: end quietly, no value, no callback
    if (!(t < 1.0f)) {
      target->setRotation(self->endValue_);
      self->OnComplete();
      co_return;
    }
    t = Advance(t, self->duration_);
    target->setRotation(self->StepValue(self->easeMethod()(t)));
    co_await engine::nextFrame();
  }
}

}  // namespace VorlanLibrary::Core::Actions
