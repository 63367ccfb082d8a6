/*
 * Supplies the colour tween's targets and the hooks that the shared RunSteps loop drives. Each
 * public constructor reads the target's current colour as the start, delegates to the private
 * constructor for the common fields, then records its one target. Execute starts the loop, which
 * reaches the target through HasTarget and Write.
 */
#include "game/vorlan/tween/Actions/ColorImageUI.hpp"

#include <memory>
#include <utility>

namespace VorlanLibrary::Core::Actions {

ColorImageUI::ColorImageUI(const engine::Color& start, const engine::Color& _endValue, float _duration, float _delay,
                           EaseMethod _easingMethod, Callback _onComplete)
    : VorlanOperation(std::move(_easingMethod)),
      startValue_(start),
      endValue_(_endValue),
      duration_(_duration),
      delay_(_delay) {
  OnComplete += std::move(_onComplete);
}

ColorImageUI::ColorImageUI(engine::ui::Image& _target, const engine::Color& _endValue, float _duration, float _delay,
                           EaseMethod _easingMethod, Callback _onComplete)
    : ColorImageUI(_target.color(), _endValue, _duration, _delay, std::move(_easingMethod), std::move(_onComplete)) {
  // Assigned in the body because a delegating constructor cannot also initialise members.
  target_ = &_target;
}

ColorImageUI::ColorImageUI(engine::SpriteRenderer& _target, const engine::Color& _endValue, float _duration,
                           float _delay, EaseMethod _easingMethod, Callback _onComplete)
    : ColorImageUI(_target.color, _endValue, _duration, _delay, std::move(_easingMethod), std::move(_onComplete)) {
  target2_ = &_target;
}

ColorImageUI::ColorImageUI(engine::ui::Text& _target, const engine::Color& _endValue, float _duration, float _delay,
                           EaseMethod _easingMethod, Callback _onComplete)
    : ColorImageUI(_target.color(), _endValue, _duration, _delay, std::move(_easingMethod), std::move(_onComplete)) {
  target3_ = &_target;
}

// The operation must already be owned by a shared_ptr, as shared_from_this requires; the pointer
// passed on shares that ownership.
engine::Routine ColorImageUI::Execute() { return RunSteps(std::static_pointer_cast<ColorImageUI>(shared_from_this())); }

// Asks which reference was assigned before asking whether it is alive, so a destroyed image counts
// as a lost target instead of falling through to the other two.
bool ColorImageUI::HasTarget() const {
  if (target_.wasAssigned()) return target_.alive();
  if (target2_.wasAssigned()) return target2_.alive();
  return target3_.alive();
}

// Dereferences the chosen target without a test, so it may run only while HasTarget is true.
void ColorImageUI::Write(const engine::Color& value) const {
  if (target_.wasAssigned()) {
    target_->setColor(value);
  } else if (target2_.wasAssigned()) {
    target2_->color = value;
  } else {
    target3_->setColor(value);
  }
}

}  // namespace VorlanLibrary::Core::Actions
