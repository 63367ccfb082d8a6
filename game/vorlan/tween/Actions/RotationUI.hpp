#pragma once
// Turns a UI element in the screen plane: its transform's local rotation, from a start orientation to a turn about
// Z. Each step writes the runtime's normalised linear blend of the two quaternions with the eased progress cut at 1
// (the blend also cuts below 0), as LocalRotation does.
#include "engine/math/types.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/Actions/TransformOperation.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class RotationUI : public TransformOperation<engine::Quat> {
 public:
  // _endValue is degrees about Z. The start is the local rotation now, read as the quaternion it is (not rebuilt
  // from Euler angles). The end is R(0, 0, _endValue), or R(0, 0, _endValue) x start when isAdd: the start
  // orientation, then the added turn about the parent's Z.
  RotationUI(engine::Transform& _target, float _endValue, float _duration, float _delay = 0.0f,
             EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr, bool isAdd = false);

  engine::Quat StepValue(float eased) const override;

 protected:
  void Write(engine::Transform& target, const engine::Quat& value) const override { target.setLocalRotation(value); }
};

}  // namespace VorlanLibrary::Core::Actions
