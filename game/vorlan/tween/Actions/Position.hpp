#pragma once
// Moves a transform's world position from a start value to an end value, in a straight line or along a
// cubic Bézier curve whose two inner control points are offsets from the start value.
//
// Without a curve each step writes start + k (end - start) with k the eased progress cut to [0, 1], so eases
// that overshoot are cut at both ends.
// With a curve the eased progress is not cut at all: an ease that pulls back moves behind the start value, and
// the last interpolating step (progress slightly past 1) may go beyond the end value before the end is written.
#include <optional>

#include "engine/math/types.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/BezierCurve.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"
#include "game/vorlan/tween/IVorlanOperation.hpp"
#include "game/vorlan/tween/VorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class Position : public VorlanOperation, public IVorlanOperation {
 public:
  // Reads the start value from the target now. The end value is _endValue, or start + _endValue when isAdd.
  // Durations and delays are seconds of game time; an empty ease is linear.
  Position(engine::Transform& _target, const engine::Vec3& _endValue, float _duration, float _delay = 0.0f,
           std::optional<MathTools::BezierCurve> _bezierCurve = std::nullopt, EaseMethod _easingMethod = nullptr,
           Callback _onComplete = nullptr, bool isAdd = false);

  engine::Vec3 startValue() const { return startValue_; }
  // Changes where the move starts from; the target is not moved until the next step.
  void setStartValue(const engine::Vec3& value) { startValue_ = value; }

  // Called once, after the end value is written. Stopped operations never call it.
  CallbackChain OnComplete;

  // Null once the target is destroyed.
  engine::Transform* target() const { return target_.get(); }
  engine::Vec3 endValue() const { return endValue_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  const std::optional<MathTools::BezierCurve>& bezierCurve() const { return bezierCurve_; }

  engine::Routine Execute() override;
  // The value a step writes for the eased progress e.
  engine::Vec3 StepValue(float eased) const;

 private:
  static engine::Routine Step(std::shared_ptr<Position> self);

  engine::Vec3 startValue_;
  engine::Ref<engine::Transform> target_;
  engine::Vec3 endValue_;
  float duration_;
  float delay_;
  std::optional<MathTools::BezierCurve> bezierCurve_;
};

}  // namespace VorlanLibrary::Core::Actions
