/*
 * Turns one angle into a quaternion about Z for Shaking's protected constructor, bypassing the
 * product of axes and intensity; the run itself is inherited unchanged.
 */
#include "game/vorlan/tween/Actions/ShakingUI.hpp"

#include <utility>

#include "engine/math/quaternion.hpp"

namespace VorlanLibrary::Core::Actions {

ShakingUI::ShakingUI(engine::Transform& _target, float _intensity, int _nbrShaking, float _duration, float _delay,
                     EaseMethod _easingMethod, Callback _onComplete)
    : Shaking(_target, engine::quaternion::fromEuler(0.0f, 0.0f, _intensity), _nbrShaking, _duration, _delay,
              std::move(_easingMethod), std::move(_onComplete)) {}

}  // namespace VorlanLibrary::Core::Actions
