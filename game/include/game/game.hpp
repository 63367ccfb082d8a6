#pragma once
// What a host needs to run the game: the registration of its types, its build list, and the keys of the progress
// it stores. The game's state during play is read through play_state.hpp; everything else in game/ is private.
#include "game/build_list.hpp"
#include "game/preference_keys.hpp"
#include "game/register_types.hpp"
