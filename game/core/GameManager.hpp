#pragma once
// GameManager: the state of the running level, and the one place where a level is declared started, completed
// or failed. Each level call (1) moves the state, raising OnGameStateChange from inside the setter when the
// state really changes, (2) reports the level to the analytics facade, (3) raises its level event, always in
// that order and whatever the current state (no transition is refused).
//
// The events are static: their subscribers belong to the class and survive scene loads, so subscribers remove
// themselves. Subscribe with OnGameStateChange.add(this, &Screens::onStateChanged) and read GameState() back.
// Hook order -50: it registers and enters its authored start state before components of default order.
#include "engine/scene/event.hpp"
#include "game/core/GameStates.hpp"
#include "game/core/MonoSingleton.hpp"

// A level or state notification: no arguments, no result.
using GameEvent = void();

class GameManager : public VorlanLibrary::Core::MonoSingleton<GameManager> {
 public:
  static constexpr int kHookOrder = -50;

  static inline engine::Event<> OnGameStateChange;  // after every real change of the state
  static inline engine::Event<> OnLevelLoaded;      // never raised
  static inline engine::Event<> OnLevelComplete;    // by LevelCompleted
  static inline engine::Event<> OnLevelFailed;      // by LevelFailed
  static inline engine::Event<> OnLevelStarted;     // by StartLevel

  GameStates GameState() const { return m_GameState; }
  // Stores the state and raises OnGameStateChange, unless it equals the current one.
  void setGameState(GameStates state);

  // Playing; analytics level start; OnLevelStarted.
  void StartLevel();
  // GameComplete; analytics level finish as a win; the log line "LevelComplete"; OnLevelComplete.
  void LevelCompleted();
  // GameOver; analytics level finish as a loss; OnLevelFailed.
  void LevelFailed();
  // Kept from the template; does nothing.
  void LoadLevel() {}

  // Authored start state.
  GameStates initGameState = GameStates::Idle;

 protected:
  // Asks for 60 frames per second, then enters initGameState (no event when that is Idle).
  void Init() override;

 private:
  GameStates m_GameState = GameStates::Idle;
};
