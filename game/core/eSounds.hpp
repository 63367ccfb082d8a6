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
  // The game's own events, after the template's ids.
  Strike = 10,         // a leg lashes out
  Squelch = 11,        // a human is killed
  Purchase = 12,       // an upgrade is bought
  Refusal = 13,        // an upgrade the money does not cover
  CountdownTick = 14,  // each of the countdown's last five seconds
  TimeUp = 15,         // the countdown reaches zero
  BossHit = 16,        // a weapon lands on the boss
  BossFall = 17,       // the beaten boss falls over
  LoseSound = 18,      // the failure jingle (WinSound is the win's)
  ButtonTap = 19,      // any button of the HUD or the screens
  Stomp = 20,          // the boss lands on the creature (a failed level)
};

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

template <>
struct engine::EnumNames<eSounds> {
  static constexpr std::array<std::pair<eSounds, const char*>, 21> names{{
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
      {eSounds::Strike, "Strike"},
      {eSounds::Squelch, "Squelch"},
      {eSounds::Purchase, "Purchase"},
      {eSounds::Refusal, "Refusal"},
      {eSounds::CountdownTick, "CountdownTick"},
      {eSounds::TimeUp, "TimeUp"},
      {eSounds::BossHit, "BossHit"},
      {eSounds::BossFall, "BossFall"},
      {eSounds::LoseSound, "LoseSound"},
      {eSounds::ButtonTap, "ButtonTap"},
      {eSounds::Stomp, "Stomp"},
  }};
};
