#pragma once
// VibrateHapticsBackend: plays patterns through the browser's navigator.vibrate, for phones in the browser.
//
// - Each pattern is an on/off sequence in milliseconds, see vibrationFor(); a new pattern cuts the running one
//   short, as the browser does.
// - Browsers without navigator.vibrate (desktop browsers, some phones) make isSupported() false and play() a no-op.
#include <vector>

#include "engine/haptics/haptics_backend.hpp"

namespace engine {

// Alternating vibrate/pause durations in milliseconds, starting with a vibration; never empty.
std::vector<int> vibrationFor(HapticPattern pattern);

class VibrateHapticsBackend final : public HapticsBackend {
 public:
  VibrateHapticsBackend();
  void play(HapticPattern pattern) override;
  bool isSupported() const override { return supported_; }

 private:
  bool supported_ = false;
};

}  // namespace engine
