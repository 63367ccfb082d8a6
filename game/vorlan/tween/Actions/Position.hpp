#pragma once
// Moves a transform's position from a start value to an end value, in a straight line or along a cubic Bézier
// curve whose two inner control points are offsets from the start value. LocalPosition works in the parent's
// space, Position in the world's; both are the one PositionOperation.
//
// Without a curve each step writes start + k (end - start) with k the eased progress cut to [0, 1], so eases
// that overshoot are cut at both ends.
// With a curve the two spaces differ:
// - LocalPosition cuts the eased progress at 1 (never past the end value) but not at 0, so an ease that pulls
//   back (EaseInBack) moves behind the start value first.
// - Position does not cut it at all: an ease that pulls back moves behind the start value, and the last
//   interpolating step (progress slightly past 1) may go beyond the end value before the end is written.
//   An infinite or NaN progress counts as 1 there too.
#include <optional>

#include "engine/math/types.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/Actions/Space.hpp"
#include "game/vorlan/tween/Actions/TransformOperation.hpp"
#include "game/vorlan/tween/BezierCurve.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

template <Space S>
class PositionOperation : public TransformOperation<engine::Vec3> {
 public:
  // Reads the start value from the target now. The end value is _endValue, or start + _endValue when isAdd.
  // Durations and delays are seconds of game time; an empty ease is linear.
  PositionOperation(engine::Transform& _target, const engine::Vec3& _endValue, float _duration, float _delay = 0.0f,
                    std::optional<MathTools::BezierCurve> _bezierCurve = std::nullopt,
                    EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr, bool isAdd = false);

  const std::optional<MathTools::BezierCurve>& bezierCurve() const { return bezierCurve_; }

  engine::Vec3 StepValue(float eased) const override;

 protected:
  void Write(engine::Transform& target, const engine::Vec3& value) const override;

 private:
  std::optional<MathTools::BezierCurve> bezierCurve_;
};

extern template class PositionOperation<Space::Local>;
extern template class PositionOperation<Space::World>;

using LocalPosition = PositionOperation<Space::Local>;
using Position = PositionOperation<Space::World>;

}  // namespace VorlanLibrary::Core::Actions
