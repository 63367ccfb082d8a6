#pragma once
// ConstantForce: a force its object's Rigidbody receives on every physics step while this component is active
// and enabled (read before each step, so edits and enabling apply from the next one). On an object without a dynamic
// Rigidbody it does nothing.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class ConstantForce : public Component {
 public:
  // Newtons in world axes.
  Vec3 force{0.0f, 0.0f, 0.0f};
  // Newtons in the object's own axes, turned with the body at every step.
  Vec3 relativeForce{0.0f, 0.0f, 0.0f};
};

}  // namespace engine
