#pragma once
// Turns a transform's world rotation from a start orientation to an end orientation. Each step writes the runtime's
// normalised linear blend of the two quaternions with the eased progress cut at 1 (the blend also cuts below 0),
// so eases that overshoot are cut at the start and end orientations.
#include "engine/math/types.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"
#include "game/vorlan/tween/IVorlanOperation.hpp"
#include "game/vorlan/tween/VorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class Rotation : public VorlanOperation, public IVorlanOperation {
 public:
  // The start is the rotation rebuilt from the target's current world rotation Euler angles. The end is _endValue, or
  // _endValue x start when isAdd: the start orientation, then _endValue about the world axes.
  Rotation(engine::Transform& _target, const engine::Quat& _endValue, float _duration, float _delay = 0.0f,
           EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr, bool isAdd = false);

  engine::Quat startValue() const { return startValue_; }
  void setStartValue(const engine::Quat& value) { startValue_ = value; }

  // Called once, after the end value is written. Stopped operations never call it.
  CallbackChain OnComplete;

  // Null once the target is destroyed.
  engine::Transform* target() const { return target_.get(); }
  engine::Quat endValue() const { return endValue_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }

  engine::Routine Execute() override;
  engine::Quat StepValue(float eased) const;

 private:
  static engine::Routine Step(std::shared_ptr<Rotation> self);

  engine::Quat startValue_;
  engine::Ref<engine::Transform> target_;
  engine::Quat endValue_;
  float duration_;
  float delay_;
};

}  // namespace VorlanLibrary::Core::Actions
