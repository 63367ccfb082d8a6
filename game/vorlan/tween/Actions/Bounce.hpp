#pragma once
// A pop of a transform's local scale in two phases: from the start value out to value1 over duration1, then on
// to value2 over duration2, the same ease shaping each phase and cut to [0, 1] in both (so an overshooting ease
// is cut at value1 and value2). value1 is written exactly between the phases, in the frame that runs the first
// step of the second; value2 is written on the frame after the second phase's progress reaches 1.
#include "engine/math/types.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"
#include "game/vorlan/tween/IVorlanOperation.hpp"
#include "game/vorlan/tween/VorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class Bounce : public VorlanOperation, public IVorlanOperation {
 public:
  // The start is zero scale when isFrom0, else the target's local scale now.
  Bounce(engine::Transform& _target, const engine::Vec3& _value1, const engine::Vec3& _value2, float _duration1,
         float _duration2, float _delay = 0.0f, EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr,
         bool isFrom0 = false);

  engine::Vec3 startValue() const { return startValue_; }
  void setStartValue(const engine::Vec3& value) { startValue_ = value; }

  // Called once, after value2 is written. Stopped operations never call it.
  CallbackChain OnComplete;

  // Null once the target is destroyed.
  engine::Transform* target() const { return target_.get(); }
  engine::Vec3 value1() const { return value1_; }
  engine::Vec3 value2() const { return value2_; }
  float duration1() const { return duration1_; }
  float duration2() const { return duration2_; }
  float delay() const { return delay_; }

  engine::Routine Execute() override;

 private:
  static engine::Routine Step(std::shared_ptr<Bounce> self);

  engine::Vec3 startValue_;
  engine::Ref<engine::Transform> target_;
  engine::Vec3 value1_;
  engine::Vec3 value2_;
  float duration1_;
  float duration2_;
  float delay_;
};

}  // namespace VorlanLibrary::Core::Actions
