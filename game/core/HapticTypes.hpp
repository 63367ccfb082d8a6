#pragma once
// HapticTypes: the haptic patterns HapticManager plays, each mapped to the platform pattern of the same name
// (selection tick, success / warning / failure notification, light / medium / heavy impact). Values are stable
// (scene files may store them as integers or by name).
#include <array>
#include <cstdint>
#include <utility>

enum class HapticTypes : std::int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
};

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

template <>
struct engine::EnumNames<HapticTypes> {
  static constexpr std::array<std::pair<HapticTypes, const char*>, 7> names{{
      {HapticTypes::Selection, "Selection"},
      {HapticTypes::Success, "Success"},
      {HapticTypes::Warning, "Warning"},
      {HapticTypes::Failure, "Failure"},
      {HapticTypes::LightImpact, "LightImpact"},
      {HapticTypes::MediumImpact, "MediumImpact"},
      {HapticTypes::HeavyImpact, "HeavyImpact"},
  }};
};
