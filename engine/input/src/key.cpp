/*
 * Converts between Key values and their text names through one table, falling back to Unknown in
 * both directions.
 */
#include "engine/input/key.hpp"

#include <array>

namespace engine {

namespace {
// Indexed by the enum's numeric value, so the order here must match the declaration order of Key.
constexpr std::array<std::string_view, kKeyCount> kNames{
    "Unknown", "Escape", "Space", "Enter",  "Left",     "Right",  "Up",      "Down",    "W",       "A",      "S",
    "D",       "F3",     "F11",   "Digit0", "Digit1",   "Digit2", "Digit3",  "Digit4",  "Digit5",  "Digit6", "Digit7",
    "Digit8",  "Digit9", "PadA",  "PadB",   "PadStart", "PadUp",  "PadDown", "PadLeft", "PadRight"};
}  // namespace

std::string_view keyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kNames.size() ? kNames[i] : kNames[0];
}

Key keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Key>(i);
  }
  return Key::Unknown;
}

}  // namespace engine
