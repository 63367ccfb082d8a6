#pragma once
// eBlocks: the kinds of level blocks a runner level is built from. Values are stable; scene files and assets may
// write them as integers or by name.
#include <array>
#include <cstdint>
#include <utility>

enum class eBlocks : std::int32_t {  // NOLINT(readability-identifier-naming)
  Normal = 0,
  SmallLeft = 1,
  SmallRight = 2,
  BigLeft = 3,
  BigRight = 4,
  Hill = 5,
  ZCurve = 6,
  UpAndDown = 7,
  Separator = 8,
  End = 9,
};

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

template <>
struct engine::EnumNames<eBlocks> {
  static constexpr std::array<std::pair<eBlocks, const char*>, 10> names{{
      {eBlocks::Normal, "Normal"},
      {eBlocks::SmallLeft, "SmallLeft"},
      {eBlocks::SmallRight, "SmallRight"},
      {eBlocks::BigLeft, "BigLeft"},
      {eBlocks::BigRight, "BigRight"},
      {eBlocks::Hill, "Hill"},
      {eBlocks::ZCurve, "ZCurve"},
      {eBlocks::UpAndDown, "UpAndDown"},
      {eBlocks::Separator, "Separator"},
      {eBlocks::End, "End"},
  }};
};
