#pragma once
// The lighting of a frame: one directional light (the sun, with a shadow map), up to 8 point lights,
// hemisphere ambient and optional linear fog. Colours are in display (sRGB-like) values; the lit
// shader converts them to linear, lights, and encodes the result back.
#include "engine/math/color.hpp"
#include "engine/math/types.hpp"

namespace engine::render {

inline constexpr int kMaxPointLights = 8;

struct DirectionalLight {
  Vec3 direction{0.35f, -0.8f, 0.45f};  // the way the light travels; need not be unit length
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  bool castShadows = true;
  float shadowStrength = 0.75f;  // 0: shadows invisible, 1: only ambient in shadow
  // Shadows cover this many metres of the main camera's view (the lowest-depth camera).
  float shadowDistance = 50.0f;
  float normalBias = 0.04f;  // metres along the surface normal, against acne
};

struct PointLight {
  Vec3 position{0.0f, 0.0f, 0.0f};
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;  // metres; the light fades smoothly to zero there
};

struct Environment {
  Color skyAmbient{0.62f, 0.70f, 0.82f, 1.0f};
  Color groundAmbient{0.42f, 0.36f, 0.32f, 1.0f};
  float ambientIntensity = 0.55f;
  bool fog = false;
  Color fogColor{0.75f, 0.82f, 0.9f, 1.0f};
  float fogStart = 40.0f;  // metres from the camera
  float fogEnd = 150.0f;
  // Lit surfaces that face sideways darken over the lowest 1.2 m above y = 0 by up to this share: the shade where
  // walls, trunks and legs meet the ground.
  float contactShade = 0.3f;
};

}  // namespace engine::render
