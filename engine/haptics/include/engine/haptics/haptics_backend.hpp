#pragma once
// HapticsBackend: what renders a haptic pattern. Backends are owned by the Haptics service.
#include "engine/haptics/haptic_pattern.hpp"

namespace engine {

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // Starts the pattern and returns at once; a pattern started while another runs replaces it.
  // Never fails: a backend with nothing to drive does nothing.
  virtual void play(HapticPattern pattern) = 0;
  // Whether play() can be felt right now (a settings screen hides its vibration toggle otherwise).
  virtual bool isSupported() const = 0;
};

}  // namespace engine
