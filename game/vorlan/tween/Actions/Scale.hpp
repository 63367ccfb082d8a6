#pragma once
// Scales a transform's local scale from a start value to an end value: each step writes start + k (end - start)
// with k the eased progress cut to [0, 1].
#include "engine/math/types.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/Actions/TransformOperation.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class Scale : public TransformOperation<engine::Vec3> {
 public:
  // Reads the start value (the local scale) from the target now.
  Scale(engine::Transform& _target, const engine::Vec3& _endValue, float _duration, float _delay = 0.0f,
        EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr);

  engine::Vec3 StepValue(float eased) const override { return Lerp01(startValue(), endValue(), eased); }

 protected:
  void Write(engine::Transform& target, const engine::Vec3& value) const override { target.setLocalScale(value); }
};

}  // namespace VorlanLibrary::Core::Actions
