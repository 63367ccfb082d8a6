#pragma once
// eScreens: the ids of the HUD panels that HudManager opens and closes. Values are stable (scene files may store
// them as integers or by name).
#include <array>
#include <cstdint>
#include <utility>

enum class eScreens : std::int32_t {  // NOLINT(readability-identifier-naming)
  Shop = 0,
  Popup = 1,
};

// Names for scene files (the primary template lives with the field reflection).
namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

template <>
struct engine::EnumNames<eScreens> {
  static constexpr std::array<std::pair<eScreens, const char*>, 2> names{{
      {eScreens::Shop, "Shop"},
      {eScreens::Popup, "Popup"},
  }};
};
