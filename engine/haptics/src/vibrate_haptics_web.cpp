/*
 * Probes for navigator.vibrate once, at construction, then plays patterns by copying their
 * durations from the program's memory into a JavaScript array.
 */
#include <emscripten.h>

#include "engine/haptics/vibrate_haptics.hpp"

namespace engine {

// JavaScript inside EM_ASM: clang-format would split its === operators.
// clang-format off
VibrateHapticsBackend::VibrateHapticsBackend()
    : supported_(EM_ASM_INT({ return (typeof navigator === 'object' && typeof navigator.vibrate === 'function') ? 1 : 0; }) != 0) {}
// clang-format on

void VibrateHapticsBackend::play(HapticPattern pattern) {
  if (!supported_) return;
  const std::vector<int> steps = vibrationFor(pattern);
  // HEAP32 counts in 4-byte ints, so the byte address is shifted right by two: 4096 becomes index
  // 1024.
  EM_ASM(
      {
        const steps = [];
        for (let i = 0; i < $1; ++i) steps.push(HEAP32[($0 >> 2) + i]);
        try {
          // Exceptions are swallowed because play() must never fail.
          navigator.vibrate(steps);
        } catch (e) {
        }
      },
      steps.data(), static_cast<int>(steps.size()));
}

}  // namespace engine
