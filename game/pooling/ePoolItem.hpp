#pragma once
// ePoolItem: the kinds of pooled items, one pool per kind. Values are stable; scene files may write a kind as an
// integer or by name ("Item").
#include <array>
#include <cstdint>
#include <string>
#include <utility>

enum class ePoolItem : std::int32_t {  // NOLINT(readability-identifier-naming)
  Item = 0,
};

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

template <>
struct engine::EnumNames<ePoolItem> {
  static constexpr std::array<std::pair<ePoolItem, const char*>, 1> names{{{ePoolItem::Item, "Item"}}};
};

// "Item", or the number of a kind without a name (for log lines).
inline std::string poolItemName(ePoolItem kind) {
  for (const auto& [value, label] : engine::EnumNames<ePoolItem>::names) {
    if (value == kind) return label;
  }
  return std::to_string(static_cast<std::int32_t>(kind));
}
