#pragma once
// The shake of Shaking turned about the Z axis only, as UI elements rock in the screen plane. It works on any
// transform's local rotation and looks for no UI component, so it serves UI rectangles (whose transform it
// shakes) and plain objects alike.
#include "game/vorlan/tween/Actions/Shaking.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class ShakingUI : public Shaking {
 public:
  // move1Shake is a turn of _intensity degrees about Z.
  ShakingUI(engine::Transform& _target, float _intensity, int _nbrShaking, float _duration, float _delay = 0.0f,
            EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr);
};

}  // namespace VorlanLibrary::Core::Actions
