#pragma once
// CharacterMovement: moves a character relative to a guide transform that travels along a road (usually a Minion).
// Every frame, with input h, v from the "Horizontal" and "Vertical" axes: no input (|normalise(h, 0, v)| < 0.1)
// does nothing. Otherwise the character moves by m x frame time, with m = guide forward x v x joysticSensitivityZ
// + guide right x h x joysticSensitivityX, and turns about world up to face m. A step that ends outside
// [limitXMin, limitXMax] in the guide's space is undone completely (not clamped); the turn stays.
// Without a guide it logs an error once and stays put.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"

class CharacterMovement : public engine::Component {
 public:
  static constexpr const char* HORIZONTAL = "Horizontal";
  static constexpr const char* VERTICAL = "Vertical";

  engine::Ref<engine::Transform> pathMinionPlayer;
  float joysticSensitivityX = 5.0f;  // sideways speed factor
  float joysticSensitivityZ = 5.0f;  // forward speed factor
  // Allowed sideways range in the guide's space. [m]
  float limitXMin = -9.0f;
  float limitXMax = 9.0f;

  // Distance between the current position and the one before the last move. [m]
  float GetSpeedCharacter() const;

  void onUpdate() override;

  engine::Vec3 m_v3RelativePositionFromMinion{0.0f};
  engine::Vec3 m_v3LastCharacterPosition{0.0f};

 private:
  bool reportedMissingGuide_ = false;
};
