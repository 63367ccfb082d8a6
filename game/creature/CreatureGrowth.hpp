#pragma once
// CreatureGrowth: how big the creature looks. It grows a little with every level played and with every SPEED and
// POWER upgrade bought, up to kMost times its authored size, so that it still fits the town's streets and the
// town camera's view (which backs off by the same factor). Only the look changes: its body and the width of its
// legs; its reach, speed and power stay what the rules say.
namespace CreatureGrowth {

inline constexpr float kPerLevel = 0.05f;
inline constexpr float kPerUpgrade = 0.03f;
inline constexpr float kMost = 1.4f;

// The factor for a level (1 for the first) and the upgrade levels shown on the cards (1 before any purchase).
float Factor(int level, float speedLevel, float powerLevel);
// The factor for the stored progress ("Lvl", "SpeedLvl", "PowerLvl").
float Stored();

}  // namespace CreatureGrowth
