#pragma once
// ResultReveal: how a result screen's content enters. The screen itself is shown the moment the fight ends (its
// buttons work from then on); what the player sees of it waits until the moment has been seen: the boss has hit
// the ground, or has jumped at the creature and splashed it. Then the screen's backing dims in and the screen pops
// from nothing to its own scale with an overshoot; a win adds a burst of confetti.
//
// Every step is a tween of the framework, on game time, so it draws nothing from the shared random generator and
// changes nothing of the result.
#include "engine/scene/routine.hpp"

namespace engine {
class SceneObject;
}  // namespace engine

namespace ResultReveal {

inline constexpr float kDimTime = 0.3f;
inline constexpr float kPopTime = 0.45f;
inline constexpr int kConfettiPieces = 40;
inline constexpr float kConfettiLife = 1.6f;

// Hides the backing's dim and the content at once, and brings them in from `delay` seconds on.
void Play(engine::SceneObject& screen, float delay, bool confetti);

}  // namespace ResultReveal
