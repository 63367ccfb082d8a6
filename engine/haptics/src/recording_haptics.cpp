/*
 * Appends each pattern, repeats included, to the recorded list.
 */
#include "engine/haptics/recording_haptics.hpp"

namespace engine {

void RecordingHapticsBackend::play(HapticPattern pattern) { played_.push_back(pattern); }

}  // namespace engine
