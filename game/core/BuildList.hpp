#pragma once
// The build list is part of the game's public face.
#include "game/build_list.hpp"
