#pragma once
// ScreenDelay: per game state, the delay in seconds before that state's screens show (authored table).
#include "game/core/GameStates.hpp"
#include "game/vorlan/utilities/SerializedDictionary.hpp"

class ScreenDelay : public SerializedDictionary<GameStates, float> {
 public:
  ScreenDelay() = default;
  ScreenDelay(const ScreenDelay&) = default;
  ScreenDelay& operator=(const ScreenDelay&) = default;
};
