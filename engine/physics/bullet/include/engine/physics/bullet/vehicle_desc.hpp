#pragma once
// Creation parameters of a four-wheeled car: a box chassis body on ray-cast wheels with spring suspension.
#include <array>

#include "engine/math/types.hpp"
#include "engine/physics/bullet/body_desc.hpp"

namespace engine::physics {

// Wheel order in VehicleDesc::wheels and in the per-wheel calls.
inline constexpr int kFrontLeft = 0;
inline constexpr int kFrontRight = 1;
inline constexpr int kRearLeft = 2;
inline constexpr int kRearRight = 3;
inline constexpr int kWheelCount = 4;

struct WheelDesc {
  // Where the suspension is attached, in chassis axes (+X right, +Y up, +Z forward) from the chassis centre.
  Vec3 connectionPoint{0.0f, 0.0f, 0.0f};
  float radius = 0.4f;
  // Spring length at rest, metres; the wheel hangs this far below its connection point plus its radius.
  float suspensionRestLength = 0.5f;
};

struct VehicleDesc {
  // The chassis is an ordinary dynamic body (never sleeps, never kinematic). Its shape should be a box.
  BodyDesc chassis{.shape = Shape::box({0.9f, 0.4f, 2.0f}), .mass = 800.0f, .angularDamping = 0.1f};
  std::array<WheelDesc, kWheelCount> wheels{{
      {.connectionPoint = {-0.8f, -0.2f, 1.4f}},
      {.connectionPoint = {0.8f, -0.2f, 1.4f}},
      {.connectionPoint = {-0.8f, -0.2f, -1.4f}},
      {.connectionPoint = {0.8f, -0.2f, -1.4f}},
  }};
  // Spring rate per kilogram of chassis (N/m/kg): with four wheels the car sinks about g / (4 * stiffness).
  float suspensionStiffness = 20.0f;
  // Damping per kilogram while the spring extends and while it compresses.
  float suspensionDamping = 2.3f;
  float suspensionCompression = 4.4f;
  // Tyre grip: the largest friction a wheel gives is frictionSlip times its load.
  float frictionSlip = 1.5f;
  // 0..1: how much of the sideways tyre force rolls the body; lower keeps the car from tipping over.
  float rollInfluence = 0.1f;
};

}  // namespace engine::physics
