#pragma once
// TweenHandle: names one tween of the runner. A slot index plus a serial number unique in the process, so a
// handle of a finished or killed tween (or of an earlier world) never names a newer tween in the same slot.
// The default handle names nothing.
#include <cstdint>

namespace engine::tween {

struct TweenHandle {
  std::uint32_t index = 0;
  std::uint64_t serial = 0;  // 0: none

  bool isNull() const { return serial == 0; }
  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;
};

}  // namespace engine::tween
