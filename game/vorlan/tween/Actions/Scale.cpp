/*
 * Hands the base the local scale as read at construction, with the end value and timing; the
 * header holds the per-step blend and write.
 */
#include "game/vorlan/tween/Actions/Scale.hpp"

#include <utility>

namespace VorlanLibrary::Core::Actions {

Scale::Scale(engine::Transform& _target, const engine::Vec3& _endValue, float _duration, float _delay,
             EaseMethod _easingMethod, Callback _onComplete)
    : TransformOperation(_target, _target.localScale(), _endValue, _duration, _delay, std::move(_easingMethod),
                         std::move(_onComplete)) {}

}  // namespace VorlanLibrary::Core::Actions
