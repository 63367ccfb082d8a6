#pragma once
// Scales a transform's local scale from a start value to an end value: each step writes start + k (end - start)
// with k the eased progress cut to [0, 1].
#include "engine/math/types.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"
#include "game/vorlan/tween/IVorlanOperation.hpp"
#include "game/vorlan/tween/VorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class Scale : public VorlanOperation, public IVorlanOperation {
 public:
  // Reads the start value (the local scale) from the target now.
  Scale(engine::Transform& _target, const engine::Vec3& _endValue, float _duration, float _delay = 0.0f,
        EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr);

  engine::Vec3 startValue() const { return startValue_; }
  void setStartValue(const engine::Vec3& value) { startValue_ = value; }

  // Called once, after the end value is written. Stopped operations never call it.
  CallbackChain OnComplete;

  // Null once the target is destroyed.
  engine::Transform* target() const { return target_.get(); }
  engine::Vec3 endValue() const { return endValue_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }

  engine::Routine Execute() override;
  engine::Vec3 StepValue(float eased) const;

 private:
  static engine::Routine Step(std::shared_ptr<Scale> self);

  engine::Vec3 startValue_;
  engine::Ref<engine::Transform> target_;
  engine::Vec3 endValue_;
  float duration_;
  float delay_;
};

}  // namespace VorlanLibrary::Core::Actions
