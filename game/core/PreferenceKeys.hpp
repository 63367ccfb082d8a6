#pragma once
// The stored keys are part of the game's public face.
#include "game/preference_keys.hpp"
