#pragma once
// How addForce interprets its vector.
namespace engine::physics {

enum class ForceMode {
  Force,           // Newtons, integrated over the next step: dv = F / m * dt.
  Acceleration,    // m/s^2 over the next step, whatever the mass: dv = a * dt.
  Impulse,         // Newton-seconds, applied now: dv = J / m.
  VelocityChange,  // m/s, applied now, whatever the mass.
};

}  // namespace engine::physics
