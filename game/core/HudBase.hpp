#pragma once
// HudBase: the root of a HUD panel that HudManager opens and closes by its id. Opening activates the panel's scene
// object and closing deactivates it; a panel type may override either to animate or to refuse.
#include "engine/scene/component.hpp"
#include "game/core/eScreens.hpp"

class HudBase : public engine::Component {
 public:
  virtual void OpenScreen();
  virtual void CloseScreen();

  // Authored: the panel's id (several panels may share one).
  eScreens Screen = eScreens::Shop;
};
