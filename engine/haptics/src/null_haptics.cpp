/*
 * Drops each pattern, so callers need no special case.
 */
#include "engine/haptics/null_haptics.hpp"

namespace engine {

void NullHapticsBackend::play(HapticPattern) {}

}  // namespace engine
