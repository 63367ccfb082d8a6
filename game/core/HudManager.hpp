#pragma once
// HudManager: opens and closes HUD panels on request, by panel id. Every panel of m_Screens with the id is asked,
// in array order; the others are not touched. It follows no event and keeps no state: the panels' objects show
// what is open. Panels whose object has been destroyed are skipped. Main thread only.
#include <vector>

#include "engine/scene/object.hpp"
#include "game/core/GameStates.hpp"
#include "game/core/HudBase.hpp"
#include "game/core/Singleton.hpp"
#include "game/core/eScreens.hpp"

class HudManager : public Singleton<HudManager> {
 public:
  // GameManager's state; Idle (after the "GameManager is NULL" error) when there is no GameManager.
  GameStates GameState() const;

  // HudBase::OpenScreen on every panel with the id.
  void OpenScreen(eScreens i_Screen);
  // HudBase::CloseScreen on every panel with the id.
  void CloseScreen(eScreens i_Screen);

  template <class Builder>
  static void describeFields(Builder& type) {
    describeSingletonFields(type);
    type.field("m_Screens", &HudManager::m_Screens);
  }

  // Code-built scenes and tests fill this in place of the scene file.
  std::vector<engine::Ref<HudBase>>& screens() { return m_Screens; }

 private:
  std::vector<engine::Ref<HudBase>> m_Screens;
};
