#pragma once
// RecordingHapticsBackend: keeps every pattern it is asked to play, in order, for tests.
#include <vector>

#include "engine/haptics/haptics_backend.hpp"

namespace engine {

class RecordingHapticsBackend final : public HapticsBackend {
 public:
  void play(HapticPattern pattern) override;
  // Reports supported, so code that checks first still plays (tests may flip it).
  bool isSupported() const override { return supported_; }
  void setSupported(bool supported) { supported_ = supported; }

  const std::vector<HapticPattern>& played() const { return played_; }
  void clear() { played_.clear(); }

 private:
  std::vector<HapticPattern> played_;
  bool supported_ = true;
};

}  // namespace engine
