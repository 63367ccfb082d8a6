#pragma once
// The keys the game and the prototypes ask about; the window's event pump reports the same list.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

enum class Key : std::uint8_t {
  Unknown,
  Escape,
  Space,
  Enter,
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  F3,
  F11,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Digit9) + 1;

// "Escape", "Space", ..., "Digit9"; "Unknown" for anything else. For logs and debug overlays.
std::string_view keyName(Key key);

}  // namespace engine
