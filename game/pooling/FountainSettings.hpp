#pragma once
// FountainSettings: the tuning of the pooling demo's coin fountain, a small data asset that the demo saves to and
// loads from a save file (content/resources/FountainSettings.json holds the defaults).
#include <string>

#include "engine/data/data_asset.hpp"
#include "engine/math/color.hpp"

struct CoinLook {
  std::string name = "gold";
  engine::Color color{0.96f, 0.77f, 0.19f, 1.0f};
};

class FountainSettings : public engine::DataAsset {
 public:
  float coinsPerSecond = 12.0f;  // 1..60
  float launchSpeed = 9.0f;      // metres per second
  float spreadDegrees = 14.0f;   // widest angle from straight up
  CoinLook look;
};
