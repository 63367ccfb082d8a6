#pragma once
// What the operations on one value of a component share (a UI element's anchored position, a renderer's material
// colour, an image's fill): the target, the start and end values, the timing, the completion callback, and the
// one-phase step routine of VorlanOperation. The transform operations build on it (TransformOperation); a
// derived operation says only how a step blends start and end, and how a value is written to the target.
#include <memory>
#include <utility>

#include "engine/scene/object.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"
#include "game/vorlan/tween/IVorlanOperation.hpp"
#include "game/vorlan/tween/VorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

template <class Target, class Value>
class ComponentOperation : public VorlanOperation, public IVorlanOperation {
 public:
  Value startValue() const { return startValue_; }
  // Changes where the operation starts from; the target is not touched until the next step.
  void setStartValue(const Value& value) { startValue_ = value; }

  // Called once, after the end value is written. Stopped operations never call it.
  CallbackChain OnComplete;

  Value endValue() const { return endValue_; }
  // Seconds of game time.
  float duration() const { return duration_; }
  float delay() const { return delay_; }

  engine::Routine Execute() override {
    return RunSteps(std::static_pointer_cast<ComponentOperation>(shared_from_this()));
  }
  // The value a step writes for the eased progress, passed as the ease returned it.
  virtual Value StepValue(float eased) const = 0;

 protected:
  // A null target makes an operation that ends at its first step, as if its target had been destroyed.
  // An empty ease is linear; an empty onComplete is none.
  ComponentOperation(Target* target, const Value& startValue, const Value& endValue, float duration, float delay,
                     EaseMethod easeMethod, Callback onComplete)
      : VorlanOperation(std::move(easeMethod)),
        target_(target),
        startValue_(startValue),
        endValue_(endValue),
        duration_(duration),
        delay_(delay) {
    OnComplete += std::move(onComplete);
  }

  // Null once the target is destroyed.
  Target* component() const { return target_.get(); }
  void setEndValue(const Value& value) { endValue_ = value; }
  virtual void Write(Target& target, const Value& value) const = 0;

 private:
  friend class VorlanOperation;  // RunSteps drives the hooks below
  bool HasTarget() const { return target_.get() != nullptr; }
  void WriteEnd() { Write(*target_, endValue_); }
  void WriteStep(float eased) { Write(*target_, StepValue(eased)); }

  engine::Ref<Target> target_;
  Value startValue_;
  Value endValue_;
  float duration_;
  float delay_;
};

}  // namespace VorlanLibrary::Core::Actions
