#pragma once
// GameConfig: the template's configuration asset, found through GameConfig::Instance() (content/resources).
// Its two settings records have no fields yet; nothing in the game reads them.
#include "game/core/SingletonDataAsset.hpp"

struct GameSettings {};
struct CharacterSettings {};

class GameConfig : public SingletonDataAsset<GameConfig> {
 public:
  ::GameSettings GameSettings{};
  ::CharacterSettings CharacterSettings{};
};
