#pragma once
// Turns a transform's rotation from a start orientation to an end orientation. LocalRotation works in the
// parent's space, Rotation in the world's; both are the one RotationOperation. Each step writes the runtime's
// normalised linear blend of the two quaternions with the eased progress cut at 1 (the blend also cuts below 0),
// so eases that overshoot are cut at the start and end orientations.
#include "engine/math/types.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/Actions/Space.hpp"
#include "game/vorlan/tween/Actions/TransformOperation.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

template <Space S>
class RotationOperation : public TransformOperation<engine::Quat> {
 public:
  // The start is the rotation rebuilt from the target's current Euler angles in space S. The end is _endValue,
  // or _endValue x start when isAdd: the start orientation, then _endValue about the axes of that space (the
  // parent's for LocalRotation, the world's for Rotation).
  RotationOperation(engine::Transform& _target, const engine::Quat& _endValue, float _duration, float _delay = 0.0f,
                    EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr, bool isAdd = false);

  engine::Quat StepValue(float eased) const override;

 protected:
  void Write(engine::Transform& target, const engine::Quat& value) const override;
};

extern template class RotationOperation<Space::Local>;
extern template class RotationOperation<Space::World>;

using LocalRotation = RotationOperation<Space::Local>;
using Rotation = RotationOperation<Space::World>;

}  // namespace VorlanLibrary::Core::Actions
