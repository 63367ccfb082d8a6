#pragma once
// A hash of the whole state of a running game, to tell two runs apart from the command line (--state-hash) and in
// the determinism test: game time and frame count, the shared generator's state, every active object in hierarchy
// order (name, local pose, and the authored fields of each enabled component: the creature, the crowd, the loot and
// every manager write their state there), and the stored values. Equal seeds and inputs give equal hashes; the
// hash is not stable across builds that change what is authored.
#include <cstdint>

namespace engine {
class World;
}

namespace app {

std::uint64_t stateHash(const engine::World& world);

}  // namespace app
