#pragma once
// What a key holds, in memory and in the kv table (INTEGER, REAL or TEXT).
#include <cstdint>
#include <string>
#include <variant>

namespace engine::prefs {

using StoredValue = std::variant<std::int32_t, float, std::string>;

}  // namespace engine::prefs
