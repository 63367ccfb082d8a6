#pragma once
// The ease a tween uses when nothing else is set.

namespace engine::tween {

// The quadratic ease-out 1 - (1 - x)^2: fast start, gentle arrival. The default of every tween (not the in-out
// quadratic). x is not clamped: past 1 the curve turns back down (1.05 gives 0.9975), below 0 it falls away.
float easeOutQuad(float x);

}  // namespace engine::tween
