#pragma once
// NullHapticsBackend: accepts every pattern and does nothing; reports unsupported.
#include "engine/haptics/haptics_backend.hpp"

namespace engine {

class NullHapticsBackend final : public HapticsBackend {
 public:
  void play(HapticPattern pattern) override;
  bool isSupported() const override { return false; }
};

}  // namespace engine
