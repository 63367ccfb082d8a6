/*
 * Reads the element's anchored position as the start and leaves the stepping to the shared
 * component operation.
 */
#include "game/vorlan/tween/Actions/PositionUI.hpp"

#include <utility>

namespace VorlanLibrary::Core::Actions {

PositionUI::PositionUI(engine::ui::RectTransform& _target, const engine::Vec2& _endValue, float _duration, float _delay,
                       EaseMethod _easingMethod, Callback _onComplete, bool isAdd)
    : ComponentOperation(&_target, _target.anchoredPosition(), _endValue, _duration, _delay, std::move(_easingMethod),
                         std::move(_onComplete)) {
  // Fixed once, here: from (10, 0), an offset of (5, 0) ends at (15, 0).
  if (isAdd) setEndValue(startValue() + _endValue);
}

}  // namespace VorlanLibrary::Core::Actions
