#pragma once
// The game's process-wide state that outlives scenes, reset in one place: the application's notices and the
// static events of the game managers and helpers. Every test fixture calls it before and after a test, so a
// new static only needs adding here. Header-only: it touches inline statics, so any suite can call it whatever
// game sources it links.
#include "engine/scene/application.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/StorageManager.hpp"
#include "game/vorlan/utilities/CanvasHelper.hpp"

inline void ResetGameStatics() {
  engine::Application::reset();
  GameManager::OnGameStateChange.clear();
  GameManager::OnLevelLoaded.clear();
  GameManager::OnLevelComplete.clear();
  GameManager::OnLevelFailed.clear();
  GameManager::OnLevelStarted.clear();
  StorageManager::OnMoneyAmountChanged.clear();
  VorlanLibrary::Helpers::CanvasHelper::onOrientationChange.clear();
  VorlanLibrary::Helpers::CanvasHelper::onResolutionChange.clear();
}
