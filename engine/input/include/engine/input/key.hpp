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
  // A game controller's buttons: the south face button (A), the east one (B), Start and the D-pad.
  PadA,
  PadB,
  PadStart,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::PadRight) + 1;

// "Escape", "Space", ..., "Digit9", "PadA", ...; "Unknown" for anything else. For logs, debug overlays and input
// recordings.
std::string_view keyName(Key key);
// The key a name from keyName() stands for; Key::Unknown for any other text.
Key keyFromName(std::string_view name);

}  // namespace engine
