/*
 * Looks up a key's printable name in a constant table indexed by the enum's value.
 */
#include "engine/input/key.hpp"

#include <array>

namespace engine {

std::string_view keyName(Key key) {
  // Must follow the enum's order. A forgotten entry still compiles and leaves an empty name at the
  // end.
  static constexpr std::array<std::string_view, kKeyCount> kNames{
      "Unknown", "Escape", "Space",  "Enter",  "Left",   "Right",  "Up",     "Down",
      "W",       "A",      "S",      "D",      "F3",     "F11",    "Digit0", "Digit1",
      "Digit2",  "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9"};
  const auto i = static_cast<std::size_t>(key);
  return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace engine
