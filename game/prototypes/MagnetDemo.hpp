#pragma once
// MagnetDemo: keeps the magnet demo scene going. The magnet eats every coin within its reach in a second or two,
// which a window that opens late would miss, so the scene plays rounds: a round is a fresh copy of `round` (an
// inactive object holding the magnet and its coins). Once nothing is left within the magnet's reach, the coins come
// back `restartDelay` seconds later; Space, Enter, the pad's A button or a tap brings them back at once.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"

class MagnetDemo : public engine::Component {
 public:
  // ---- Authored ----
  engine::Ref<engine::SceneObject> round;  // the magnet and its coins, kept inactive as the template
  float restartDelay = 1.0f;               // [s] of game time with nothing left to pull

  // Rounds played so far, the first included.
  int rounds() const { return rounds_; }

  void onStart() override;
  void onUpdate() override;

 private:
  void startRound();
  // Whether the current round's magnet still has a coin within its reach.
  bool pulling() const;

  engine::Ref<engine::SceneObject> current_;
  float age_ = 0.0f;   // of the current round [s]
  float idle_ = 0.0f;  // with nothing left to pull [s]
  int rounds_ = 0;
};
