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
  // The two phases run the same loop: start to value1, then, starting in the frame that writes value1, on to
  // value2. Only the second one ends in the callback. The values are held by reference, as the operation's are
  // read at every step.
  struct Phase {
    const engine::Vec3& from;
    const engine::Vec3& to;
    float duration;
  };
  const Phase phases[] = {Phase{self->startValue_, self->value1_, self->duration1_},
                          Phase{self->value1_, self->value2_, self->duration2_}};
  if (self->delay_ > 0.0f) co_await engine::waitSeconds(self->delay_);
  for (const Phase& phase : phases) {
    float t = 0.0f;
    for (;;) {
      engine::Transform* target = self->target_.get();
      if (!target) co_return;
      if (!(t < 1.0f)) {
        target->setLocalScale(phase.to);
        break;
      }
      t = Advance(t, phase.duration);
      target->setLocalScale(Lerp01(phase.from, phase.to, self->easeMethod()(t)));
      co_await engine::nextFrame();
    }
  }
  self->OnComplete();
}

}  // namespace VorlanLibrary::Core::Actions
