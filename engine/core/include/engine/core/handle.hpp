#pragma once
// Handle<Tag>: names one value of a SlotTable (slot_table.hpp) without owning it: the value's slot and the slot's
// generation when the value was inserted. Generation 0 is never issued, so a value-initialised handle names nothing;
// erasing a value moves its slot to a new generation, so a handle kept past its value is stale and resolves to
// nothing instead of to whatever later uses the slot. The tag keeps handles of different tables apart.
#include <cstdint>

namespace engine {

template <typename Tag, typename Generation = std::uint32_t>
struct Handle {
  using GenerationType = Generation;

  std::uint32_t index = 0;
  Generation generation = 0;  // 0: none

  // A handle that was never issued. An issued handle may still be stale: only its table can tell.
  bool isNone() const { return generation == 0; }
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

}  // namespace engine
