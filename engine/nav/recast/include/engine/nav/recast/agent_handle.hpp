#pragma once
// A weak reference to an agent of a NavCrowd (engine/core/handle.hpp): removing the agent makes every handle to it
// stale, also after its slot is reused. The default handle means "no agent".
#include "engine/core/handle.hpp"

namespace engine::nav {

using AgentHandle = Handle<struct AgentTag>;

}  // namespace engine::nav
