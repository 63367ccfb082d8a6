#pragma once
// The feedback patterns the game asks for, named after what happened rather than how it feels, so each
// backend can render them in its own way.
#include <array>
#include <string_view>

namespace engine {

enum class HapticPattern {
  Selection,  // a choice changed (a tab, a toggle)
  Success,    // something completed well (a level won, a purchase made)
  Warning,
  Failure,
  LightImpact,  // a small collision
  MediumImpact,
  HeavyImpact,
};

inline constexpr std::array<HapticPattern, 7> kAllHapticPatterns{
    HapticPattern::Selection,   HapticPattern::Success,      HapticPattern::Warning,    HapticPattern::Failure,
    HapticPattern::LightImpact, HapticPattern::MediumImpact, HapticPattern::HeavyImpact};

// "Selection", "Success", ..., for logs and recorded sequences.
std::string_view hapticPatternName(HapticPattern pattern);

}  // namespace engine
