/*
 * Maps each haptic pattern to a fixed name through a switch.
 */
#include "engine/haptics/haptic_pattern.hpp"

namespace engine {

std::string_view hapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return "Selection";
    case HapticPattern::Success: return "Success";
    case HapticPattern::Warning: return "Warning";
    case HapticPattern::Failure: return "Failure";
    case HapticPattern::LightImpact: return "LightImpact";
    case HapticPattern::MediumImpact: return "MediumImpact";
    case HapticPattern::HeavyImpact: return "HeavyImpact";
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer.
  return "Unknown";
}

}  // namespace engine
