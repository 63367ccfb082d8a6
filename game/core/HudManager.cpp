/*
 * Passes open and close requests to the panels whose id matches, and reads the level state from
 * GameManager. Both requests walk a copy of the panel list, so a panel may add or remove entries
 * while it reacts.
 */
#include "game/core/HudManager.hpp"

#include "engine/scene/reflect.hpp"
#include "game/core/GameManager.hpp"
#include "game/type_registration.hpp"

GameStates HudManager::GameState() const {
  const GameManager* game = GameManager::Instance();
  return game ? game->GameState() : GameStates::Idle;
}

void HudManager::OpenScreen(eScreens i_Screen) {
  const std::vector<engine::Ref<HudBase>> panels = m_Screens;  // a panel's hook may edit the list
  for (const engine::Ref<HudBase>& panel : panels) {
    if (panel && panel->Screen == i_Screen) panel->OpenScreen();
  }
}

void HudManager::CloseScreen(eScreens i_Screen) {
  // Closing can run panel code that edits m_Screens; iterating the member itself could then use an
  // invalid iterator.
  const std::vector<engine::Ref<HudBase>> panels = m_Screens;
  for (const engine::Ref<HudBase>& panel : panels) {
    if (panel && panel->Screen == i_Screen) panel->CloseScreen();
  }
}

void game::detail::registerHudManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<HudManager>(registry, "HudManager", [](auto& t) { HudManager::describeFields(t); });
}
