#pragma once
// Haptics: the process-wide haptic feedback service. The host installs a backend at start-up; until then,
// and after install(nullptr), a no-op backend answers. The player's vibration setting maps to setEnabled().
#include <memory>

#include "engine/haptics/haptic_pattern.hpp"
#include "engine/haptics/haptics_backend.hpp"

namespace engine {

class Haptics {
 public:
  // Replaces (and destroys) the installed backend; null installs the no-op backend.
  static void install(std::unique_ptr<HapticsBackend> backend);
  // Passes the pattern to the backend unless disabled.
  static void play(HapticPattern pattern);
  static bool isSupported();
  // Enabled by default; the setting outlives install().
  static void setEnabled(bool enabled);
  static bool enabled();
  // The installed backend, for tests that inspect a recording backend. Do not keep the reference past the
  // next install().
  static HapticsBackend& backend();
};

}  // namespace engine
