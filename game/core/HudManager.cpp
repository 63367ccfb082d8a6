/*
 * Broadcasts open and close requests to the listed panels whose id matches.
 */
#include "game/core/HudManager.hpp"

#include "engine/scene/reflect.hpp"
#include "game/core/GameManager.hpp"

GameStates HudManager::GameState() const {
  const GameManager* game = GameManager::Instance();
  return game ? game->GameState() : GameStates::Idle;
}

void HudManager::OpenScreen(eScreens i_Screen) {
  // Iterating m_Screens itself would break if a hook resized it; a panel added meanwhile waits for
  // the next call.
  const std::vector<engine::Ref<HudBase>> panels = m_Screens;  // a panel's hook may edit the list
  for (const engine::Ref<HudBase>& panel : panels) {
    // Tested at each panel's turn, so one destroyed by an earlier hook is skipped.
    if (panel && panel->Screen == i_Screen) panel->OpenScreen();
  }
}

void HudManager::CloseScreen(eScreens i_Screen) {
  const std::vector<engine::Ref<HudBase>> panels = m_Screens;
  for (const engine::Ref<HudBase>& panel : panels) {
    if (panel && panel->Screen == i_Screen) panel->CloseScreen();
  }
}

ENGINE_REGISTER_TYPE(HudManager, "HudManager", [](auto& t) { HudManager::describeFields(t); })
