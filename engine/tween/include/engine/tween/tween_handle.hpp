#pragma once
// TweenHandle: names one tween of a runner (engine/core/handle.hpp). Its generation is unique in the process, so a
// handle of a finished or killed tween, or of a runner destroyed with its scene, never names a newer tween. The
// default handle names nothing.
#include <cstdint>

#include "engine/core/handle.hpp"

namespace engine::tween {

using TweenHandle = Handle<struct TweenTag, std::uint64_t>;

}  // namespace engine::tween
