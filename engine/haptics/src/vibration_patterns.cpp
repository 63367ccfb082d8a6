#include "engine/haptics/vibrate_haptics.hpp"

namespace engine {

// Short and distinct: a tick for a choice, a double pulse for success, longer broken buzzes for trouble, and
// single pulses that grow with the impact.
std::vector<int> vibrationFor(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection: return {10};
    case HapticPattern::Success: return {30, 60, 40};
    case HapticPattern::Warning: return {50, 80, 50};
    case HapticPattern::Failure: return {70, 60, 70, 60, 110};
    case HapticPattern::LightImpact: return {15};
    case HapticPattern::MediumImpact: return {30};
    case HapticPattern::HeavyImpact: return {55};
  }
  return {10};
}

}  // namespace engine
