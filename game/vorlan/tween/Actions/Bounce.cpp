#include "game/vorlan/tween/Actions/Bounce.hpp"

#include <utility>

namespace VorlanLibrary::Core::Actions {

Bounce::Bounce(engine::Transform& _target, const engine::Vec3& _value1, const engine::Vec3& _value2, float _duration1,
               float _duration2, float _delay, EaseMethod _easingMethod, Callback _onComplete, bool isFrom0)
    : VorlanOperation(std::move(_easingMethod)),
      startValue_(isFrom0 ? engine::Vec3(0.0f) : _target.localScale()),
      target_(_target),
      value1_(_value1),
      value2_(_value2),
      duration1_(_duration1),
      duration2_(_duration2),
      delay_(_delay) {
  OnComplete += std::move(_onComplete);
}

engine::Routine Bounce::Execute() { return Step(std::static_pointer_cast<Bounce>(shared_from_this())); }

engine::Routine Bounce::Step(std::shared_ptr<Bounce> self) {
  float t = 0.0f;
  if (self->delay_ > 0.0f) co_await engine::waitSeconds(self->delay_);
  // Phase one: start to value1.
  for (;;) {
    engine::Transform* target = self->target_.get();
    if (!target) co_return;
    if (!(t < 1.0f)) {
      target->setLocalScale(self->value1_);
      break;
    }
    t = Advance(t, self->duration1_);
    const float k = Clamp01(self->easeMethod()(t));
    target->setLocalScale(self->startValue_ + k * (self->value1_ - self->startValue_));
    co_await engine::nextFrame();
  }
  // Phase two, starting in the same frame: value1 to value2.
  t = 0.0f;
  for (;;) {
    engine::Transform* target = self->target_.get();
    if (!target) co_return;
    if (!(t < 1.0f)) {
      target->setLocalScale(self->value2_);
      self->OnComplete();
      co_return;
    }
    t = Advance(t, self->duration2_);
    const float k = Clamp01(self->easeMethod()(t));
    target->setLocalScale(self->value1_ + k * (self->value2_ - self->value1_));
    co_await engine::nextFrame();
  }
}

}  // namespace VorlanLibrary::Core::Actions
