#pragma once
// ScreenManager: shows the screens of the current game state and hides all others, following every state change.
//
// - While enabled it is subscribed to GameManager::OnGameStateChange; enabling also matches the screens to the
//   state at once, and disabling unsubscribes (the event is static and outlives the manager).
// - UpdateScreenStates walks m_Screens in array order: a screen whose ScreenState is the current state is opened,
//   every other one is closed, even when it is already in that condition.
// - Closing deactivates the screen's object at once. Opening always goes through a routine on the manager that
//   waits the state's delay in real seconds (so a paused game, time scale 0, still shows its screens), then
//   activates the object; a state without a delay entry waits 0 seconds, which still means the next frame.
// - Opening routines are never cancelled by later changes: each one activates its screen when its own delay has
//   passed, even if the state changed meanwhile and the screen was closed in between. They stop only with the
//   manager (its object deactivated or destroyed).
// Screens whose object has been destroyed are skipped. Main thread only.
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "game/core/GameStates.hpp"
#include "game/core/ScreenBase.hpp"
#include "game/core/ScreenDelay.hpp"
#include "game/core/Singleton.hpp"

class ScreenManager : public Singleton<ScreenManager> {
 public:
  void onEnable() override;
  void onDisable() override;

  // GameManager's state; Idle (after the "GameManager is NULL" error) when there is no GameManager.
  GameStates GameState() const;

  // Opens the screens of the current state and closes the others. Without a GameManager it changes nothing.
  void UpdateScreenStates();
  // Starts the opening routine with the current state's delay (0 without an entry).
  void OpenScreen(ScreenBase& i_Screen);
  // Waits i_Delay seconds of real time, then activates the screen's object (if it still exists).
  engine::Routine OpenScreenCoroutine(float i_Delay, engine::Ref<ScreenBase> i_Screen);
  // Deactivates the screen's object at once.
  void CloseScreen(ScreenBase& i_Screen);

  // The authored fields (delays per state, the screens in processing order), for the type registry.
  template <class Builder>
  static void describeFields(Builder& type) {
    describeSingletonFields(type);
    type.field("m_ScreenDelays", &ScreenManager::m_ScreenDelays);
    type.field("m_Screens", &ScreenManager::m_Screens);
  }

  // Code-built scenes and tests fill these in place of the scene file.
  ScreenDelay& screenDelays() { return m_ScreenDelays; }
  std::vector<engine::Ref<ScreenBase>>& screens() { return m_Screens; }

 private:
  ScreenDelay m_ScreenDelays;
  std::vector<engine::Ref<ScreenBase>> m_Screens;
};
