/*
 * Drives the level's state and announces each step through static events. The level calls change
 * the state first, so a listener of any later event already reads the new one. Calling StartLevel
 * twice in a row raises OnGameStateChange at most once, but reports and announces two starts.
 */
#include "game/core/GameManager.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/reflect.hpp"
#include "game/analytics/VorlanAnalytics.hpp"
#include "game/type_registration.hpp"

using VorlanLibrary::Core::VorlanAnalytics;

void GameManager::setGameState(GameStates state) {
  if (state == m_GameState) return;
  m_GameState = state;
  OnGameStateChange.raise();
}

// A start state other than Idle raises OnGameStateChange here, so only listeners added earlier
// hear it.
void GameManager::Init() {
  engine::Application::setTargetFrameRate(60);
  setGameState(initGameState);
}

void GameManager::StartLevel() {
  setGameState(GameStates::Playing);
  VorlanAnalytics::OnLevelStart();
  OnLevelStarted.raise();
}

void GameManager::LevelCompleted() {
  setGameState(GameStates::GameComplete);
  VorlanAnalytics::OnLevelComplete(true);
  engine::log::info("LevelComplete");
  OnLevelComplete.raise();
}

void GameManager::LevelFailed() {
  setGameState(GameStates::GameOver);
  VorlanAnalytics::OnLevelComplete(false);
  OnLevelFailed.raise();
}

void game::detail::registerGameManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<GameManager>(registry, "GameManager",
                                    [](auto& t) { t.field("initGameState", &GameManager::initGameState); });
}
