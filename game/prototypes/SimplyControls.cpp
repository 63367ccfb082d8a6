/*
 * Drives a character controller with two moves per frame, first the walk and then the vertical
 * velocity. onCreate secures the controller that onUpdate relies on. playerVelocity carries over
 * between frames, while the walking step is worked out anew from the axes.
 */
#include "game/prototypes/SimplyControls.hpp"

#include <cmath>

#include "engine/input/current_input.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/transform.hpp"
#include "game/type_registration.hpp"

void SimplyControls::onCreate() {
  // Reused when authored (or added by another script) already: a second capsule would fight the first.
  engine::CharacterController* existing = getComponent<engine::CharacterController>();
  controller = existing ? existing : &sceneObject().addComponent<engine::CharacterController>();
}

void SimplyControls::onUpdate() {
  engine::CharacterController* body = controller.get();
  if (!body) return;
  const float dt = engine::Time::frameTime();
  groundedPlayer = body->isGrounded();
  // Only a falling speed is cleared, so a jump just begun survives a frame that still reads as
  // grounded.
  if (groundedPlayer && playerVelocity.y < 0.0f) playerVelocity.y = 0.0f;

  const engine::Input& input = engine::CurrentInput::get();
  const engine::Vec3 move(input.axis("Horizontal"), 0.0f, input.axis("Vertical"));
  body->move(move * dt * playerSpeed);
  // The limit applies to the squared length, so it stands for a length of 0.00001.
  if (engine::vector::sqrMagnitude(move) >= 1e-10f) transform().setForward(move);

  // With the defaults this adds the root of 29.43, about 5.4 m/s. A positive jumpHeight needs a
  // negative gravityValue, or the root has no real result.
  if (input.buttonDown("Jump") && groundedPlayer) playerVelocity.y += std::sqrt(jumpHeight * -3.0f * gravityValue);
  playerVelocity.y += gravityValue * dt;
  body->move(playerVelocity * dt);
}

void game::detail::registerSimplyControlsTypes(engine::TypeRegistry& registry) {
  engine::registerType<SimplyControls>(registry, "SimplyControls", [](auto& t) {
    t.field("playerSpeed", &SimplyControls::playerSpeed);
    t.field("jumpHeight", &SimplyControls::jumpHeight);
    t.field("gravityValue", &SimplyControls::gravityValue);
  });
}
