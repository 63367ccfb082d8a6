#pragma once
// ScreenBase: marks the root scene object of a screen that ScreenManager shows in exactly one game state.
// The screen's object being active is the screen being shown; the component itself does nothing.
#include "engine/scene/component.hpp"
#include "game/core/GameStates.hpp"

class ScreenBase : public engine::Component {
 public:
  // Authored: the state in which the screen is shown.
  GameStates ScreenState = GameStates::Idle;
};
