/*
 * Moves and turns a character from axis input, using the guide's directions for the step and the
 * guide's local space for the sideways limit. The position before the step is kept in a field that
 * serves both to undo a rejected step and to measure the last one.
 */
#include "game/prototypes/CharacterMovement.hpp"

#include <cmath>

#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "game/type_registration.hpp"

// A length per step, not divided by time: a speed of 5 over a 0.02 s frame gives 0.1. A step that
// was undone gives 0.
float CharacterMovement::GetSpeedCharacter() const {
  return engine::vector::distance(transform().position(), m_v3LastCharacterPosition);
}

void CharacterMovement::onUpdate() {
  const engine::Input& input = engine::CurrentInput::get();
  const float h = input.axis(HORIZONTAL);
  const float v = input.axis(VERTICAL);
  // Normalising gives any clear input length 1, so this detects absent input and is no dead zone:
  // h = 0.05 alone still moves the character.
  if (engine::vector::magnitude(engine::vector::normalize(engine::Vec3(h, 0.0f, v))) < 0.1f) return;
  engine::Transform* guide = pathMinionPlayer.get();
  if (!guide) {
    if (!reportedMissingGuide_) engine::log::error("CharacterMovement on " + sceneObject().describe() + ": no guide");
    reportedMissingGuide_ = true;
    return;
  }

  engine::Transform& self = transform();
  m_v3LastCharacterPosition = self.position();
  // The two parts are added without normalising, so full diagonal input at factors of 5 gives a
  // speed of about 7.07.
  const engine::Vec3 m = guide->forward() * (v * joysticSensitivityZ) + guide->right() * (h * joysticSensitivityX);
  self.setPosition(m_v3LastCharacterPosition + m * engine::Time::frameTime());

  // Keeps the attempted position, even when the step is then undone. With a limit of 9, ending at
  // exactly 9 is allowed and 9.05 is rejected.
  m_v3RelativePositionFromMinion = guide->inverseTransformPoint(self.position());
  if (m_v3RelativePositionFromMinion.x > limitXMax || m_v3RelativePositionFromMinion.x < limitXMin) {
    self.setPosition(m_v3LastCharacterPosition);
  }
  // Zero heading faces +z; m = (1, 0, 0) gives 90. Any y in m is ignored, so the character stays
  // upright.
  const float heading = std::atan2(m.x, m.z) * 57.29578f;
  self.setRotation(engine::quaternion::fromEuler(0.0f, heading, 0.0f));
}

void game::detail::registerCharacterMovementTypes(engine::TypeRegistry& registry) {
  engine::registerType<CharacterMovement>(registry, "CharacterMovement", [](auto& t) {
    t.field("pathMinionPlayer", &CharacterMovement::pathMinionPlayer);
    t.field("joysticSensitivityX", &CharacterMovement::joysticSensitivityX);
    t.field("joysticSensitivityZ", &CharacterMovement::joysticSensitivityZ);
    t.field("limitXMin", &CharacterMovement::limitXMin);
    t.field("limitXMax", &CharacterMovement::limitXMax);
  });
}
