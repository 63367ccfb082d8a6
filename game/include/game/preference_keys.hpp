#pragma once
// Every key the game keeps in the preference store, with the kind of value stored under it. Keys are
// case-sensitive; each is always read and written with the same kind. The readers decide what an absent key
// means (see kPreferenceKeys).
#include <array>
#include <optional>
#include <string_view>

namespace PreferenceKeys {  // NOLINT(readability-identifier-naming)

// Settings and the template's progress (StorageManager).
inline constexpr std::string_view HapticsOn = "_HapticsOn";  // int 0/1; absent reads as on
inline constexpr std::string_view SoundOn = "_SoundOn";      // int 0/1; absent reads as on
inline constexpr std::string_view CurrentLevel = "CurrentLevel";
inline constexpr std::string_view HighScoreLevel = "HighScoreLevel";
inline constexpr std::string_view PlayerMoney = "PlayerMoney";  // float

// Money (ScoreManager).
inline constexpr std::string_view TotalMoney = "TotalMoney";

// Upgrades: what was bought, the level shown, the next price.
inline constexpr std::string_view TimeUpgrade = "TimeUpgrade";  // int: the level countdown in seconds (the whole value)
inline constexpr std::string_view TimeLvl = "TimeLvl";          // float
inline constexpr std::string_view TimeCost = "TimeCost";        // int
inline constexpr std::string_view SpeedUpgrade = "SpeedUpgrade";  // float: the creature's speed (the whole value)
inline constexpr std::string_view SpeedLvl = "SpeedLvl";          // float
inline constexpr std::string_view LegsCost = "LegsCost";          // int
inline constexpr std::string_view PowerUpgrade = "PowerUpgrade";  // float: damage multiplier
inline constexpr std::string_view PowerLvl = "PowerLvl";          // float
inline constexpr std::string_view PowerCost = "PowerCost";        // int

// The boss fight and the crowd.
inline constexpr std::string_view Lvl = "Lvl";                // int: the game's level number
inline constexpr std::string_view BossHealth = "BossHealth";  // float
inline constexpr std::string_view LastBoss = "LastBoss";      // int
inline constexpr std::string_view LastMat = "LastMat";        // int
inline constexpr std::string_view HumanType = "HumanType";    // int: human types unlocked

// Analytics.
inline constexpr std::string_view LevelProgress = "level_progress";  // int: the level reported to the services
inline constexpr std::string_view DemoLevel = "level";               // int: the analytics demo panel's level

enum class Kind { Int, Float };

struct Entry {
  std::string_view key;
  Kind kind;
};

// The whole table, for tools that inspect or reset progress.
inline constexpr std::array<Entry, 22> kPreferenceKeys{{
    {HapticsOn, Kind::Int},      {SoundOn, Kind::Int},        {CurrentLevel, Kind::Int}, {HighScoreLevel, Kind::Int},
    {PlayerMoney, Kind::Float},  {TotalMoney, Kind::Int},     {TimeUpgrade, Kind::Int},  {TimeLvl, Kind::Float},
    {TimeCost, Kind::Int},       {SpeedUpgrade, Kind::Float}, {SpeedLvl, Kind::Float},   {LegsCost, Kind::Int},
    {PowerUpgrade, Kind::Float}, {PowerLvl, Kind::Float},     {PowerCost, Kind::Int},    {Lvl, Kind::Int},
    {BossHealth, Kind::Float},   {LastBoss, Kind::Int},       {LastMat, Kind::Int},      {HumanType, Kind::Int},
    {LevelProgress, Kind::Int},  {DemoLevel, Kind::Int},
}};

// The kind stored under a key of the table; nullopt for a key the game does not keep.
constexpr std::optional<Kind> kindOf(std::string_view key) {
  for (const Entry& e : kPreferenceKeys) {
    if (e.key == key) return e.kind;
  }
  return std::nullopt;
}

}  // namespace PreferenceKeys
