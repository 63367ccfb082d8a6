#pragma once
// SdlRumbleHapticsBackend: plays patterns as rumble on the first attached game controller, for desktop play.
//
// - Each pattern is one rumble pulse (low- and high-frequency motor strength, duration), see rumbleFor().
// - Controllers may come and go: a missing or detached controller is looked for again on each call, so one
//   plugged in later starts working once the host's event pump has seen it. With none attached, play() does
//   nothing and isSupported() is false.
// - Starts SDL's game-controller subsystem (reference counted) and quits it when destroyed: destroy the
//   backend before SDL_Quit.
#include <cstdint>
#include <memory>

#include "engine/haptics/haptics_backend.hpp"

namespace engine {

struct RumblePulse {
  std::uint16_t lowFrequency = 0;   // 0..65535, the heavy motor
  std::uint16_t highFrequency = 0;  // 0..65535, the light motor
  std::uint32_t milliseconds = 0;
};

// The pulse each pattern is rendered as.
RumblePulse rumbleFor(HapticPattern pattern);

class SdlRumbleHapticsBackend final : public HapticsBackend {
 public:
  SdlRumbleHapticsBackend();
  ~SdlRumbleHapticsBackend() override;
  SdlRumbleHapticsBackend(const SdlRumbleHapticsBackend&) = delete;
  SdlRumbleHapticsBackend& operator=(const SdlRumbleHapticsBackend&) = delete;

  void play(HapticPattern pattern) override;
  bool isSupported() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
