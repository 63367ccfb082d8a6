#pragma once
// GravityModifier: changes how gravity acts on a rigid body through the object's constant force. Before the first
// frame it sets the constant force, in the object's own axes, to (0, gravityFactor, 0); with isFloating the factor
// becomes minus the world gravity's y first, so a body of mass 1 floats (the force does not scale with mass: heavier
// bodies still sink, lighter ones rise).
//
// The object needs a ConstantForce and a Rigidbody beside it. They are required companions and were not tested
// for; here a missing one is added, with a warning, as a required companion would be, instead of failing on the
// first frame.
#include "engine/scene/component.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Tools::Physics {  // NOLINT(readability-identifier-naming)

class GravityModifier : public engine::Component {
 public:
  bool isFloating = false;
  // Upward force along the object's own Y axis. [N]
  float gravityFactor = 0.0f;

  void onStart() override;
};

}  // namespace VorlanLibrary::Tools::Physics
