#pragma once
// SimplyControls: a walking, jumping character on the runtime's character controller. On creation it takes the
// controller already on its object, or adds one. Every frame: grounded = the controller stands on ground (a
// falling speed is then zeroed); walk by (h, 0, v) x frame time x playerSpeed with the "Horizontal" and "Vertical"
// axes as they read (not normalised) and face that direction when it is not zero; a "Jump" press on the ground adds
// sqrt(jumpHeight x -3 x gravityValue) to the vertical speed; gravity then pulls it and the controller moves by it.
//
// That jump speed is sqrt(3 g h), so the jump rises 3/2 of jumpHeight (v^2 / 2g), not jumpHeight: the formula is
// kept as authored characters rely on it.
#include "engine/math/types.hpp"
#include "engine/physics/components/character_controller.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class SimplyControls : public engine::Component {
 public:
  engine::Ref<engine::CharacterController> controller;
  // Vertical speed lives in y. [m/s]
  engine::Vec3 playerVelocity{0.0f};
  bool groundedPlayer = false;
  float playerSpeed = 2.0f;  // [m/s]
  float jumpHeight = 1.0f;   // [m], see above
  float gravityValue = -9.81f;

  void onCreate() override;
  void onUpdate() override;
};
