/*
 * Hands the image and the caller's range and timing to the shared component operation; building
 * one leaves the image untouched until a step runs.
 */
#include "game/vorlan/tween/Actions/FillImageUI.hpp"

#include <utility>

namespace VorlanLibrary::Core::Actions {

FillImageUI::FillImageUI(engine::ui::Image& _target, float _startValue, float _endValue, float _duration, float _delay,
                         EaseMethod _easingMethod, Callback _onComplete)
    : ComponentOperation(&_target, _startValue, _endValue, _duration, _delay, std::move(_easingMethod),
                         std::move(_onComplete)) {}

}  // namespace VorlanLibrary::Core::Actions
