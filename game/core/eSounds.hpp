#pragma once
// eSounds: the ids of the sound effects SoundManager plays. Values are stable (scene files may store them as
// integers or by name).
#include <array>
#include <cstdint>
#include <utility>

enum class eSounds : std::int32_t {  // NOLINT(readability-identifier-naming)
  LeftStep = 0,
  RightStep = 1,
  Money = 2,
  Collectible = 3,
  Shoot = 4,
  UnlockBit = 5,
  WinSound = 6,
  Unlock = 7,
  LeftHit = 8,
  RightHit = 9,
  Refuse = 10,  // a tap the game turns down (an upgrade the money cannot pay for)
};

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

template <>
struct engine::EnumNames<eSounds> {
  static constexpr std::array<std::pair<eSounds, const char*>, 11> names{{
      {eSounds::LeftStep, "LeftStep"},
      {eSounds::RightStep, "RightStep"},
      {eSounds::Money, "Money"},
      {eSounds::Collectible, "Collectible"},
      {eSounds::Shoot, "Shoot"},
      {eSounds::UnlockBit, "UnlockBit"},
      {eSounds::WinSound, "WinSound"},
      {eSounds::Unlock, "Unlock"},
      {eSounds::LeftHit, "LeftHit"},
      {eSounds::RightHit, "RightHit"},
      {eSounds::Refuse, "Refuse"},
  }};
};
