#pragma once
// What the operations on one value of a transform share (positions, rotations, scale): a ComponentOperation whose
// target is the transform. A derived operation says only how a step blends start and end, and how a value is
// written to the target.
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/Actions/ComponentOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

template <class Value>
class TransformOperation : public ComponentOperation<engine::Transform, Value> {
 public:
  // Null once the target is destroyed.
  engine::Transform* target() const { return this->component(); }

 protected:
  // An empty ease is linear; an empty onComplete is none.
  TransformOperation(engine::Transform& target, const Value& startValue, const Value& endValue, float duration,
                     float delay, VorlanOperation::EaseMethod easeMethod, Callback onComplete)
      : ComponentOperation<engine::Transform, Value>(&target, startValue, endValue, duration, delay,
                                                     std::move(easeMethod), std::move(onComplete)) {}
};

}  // namespace VorlanLibrary::Core::Actions
