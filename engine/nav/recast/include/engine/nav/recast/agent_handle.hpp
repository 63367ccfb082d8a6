#pragma once
// A weak reference to an agent of a NavCrowd: a slot index plus the slot's generation when the
// agent was added. Removing the agent bumps the generation, so an old handle is detected as stale
// even after its slot is reused. The default (all zero) handle means "no agent".
#include <cstdint>

namespace engine::nav {

struct AgentHandle {
  std::uint32_t index = 0;
  // Live handles have a generation of at least 1; 0 marks the empty handle.
  std::uint32_t generation = 0;

  bool isNone() const { return generation == 0; }
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const AgentHandle&, const AgentHandle&) = default;
};

}  // namespace engine::nav
