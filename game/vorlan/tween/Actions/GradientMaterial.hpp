#pragma once
// What the gradient operations (GradientUI, GradientCreator) share: the three gradient kinds and their shaders,
// the fixed alpha keys, the even spread of colour anchors, and the material properties the gradient shaders read:
//   "_Colors" (colour array), "_ColorAnchors" (float array), "_ColorCount" (float holding the count),
//   "_Alphas", "_AlphaAnchors" (float arrays), "_AlphaCount" (float holding the count).
// The shaders read at most 8 keys; the material keeps the first 8 of a longer gradient and warns.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/render/gl/shader.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

enum class GradientType { LinearAlpha = 0, Linear = 1, RadialAlpha = 2 };

// "Orvek/Sprites/LinearAlphaGradient", "Orvek/Sprites/LinearGradient", "Orvek/Sprites/RadialAlphaGradient";
// an empty name for any other value.
std::string_view GradientShaderName(GradientType type);
// The type's shader; none for a value other than the three (the lookup of the empty name logs the error).
std::optional<engine::render::Shader> FindGradientShader(GradientType type);

// The alpha keys every gradient material gets, whatever the gradient's own alpha keys (which are not used).
using GradientAlphaArray = std::array<float, 5>;
inline constexpr GradientAlphaArray kGradientAlphaAnchors{0.0f, 0.3f, 0.5f, 0.7f, 1.0f};
inline constexpr GradientAlphaArray kGradientAlphas{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// The anchor of colour key `index` of `count`: index / (count - 1), spread evenly from 0 to 1 whatever the keys' own
// times. A lone key gets 0 rather than 0 / 0: it is the first key, and first keys sit at 0. Where it sits does not
// change the picture, since the shaders hold the end key beyond the outer anchors: one key paints it all.
float GradientAnchor(std::size_t index, std::size_t count);

// Sets the six properties above: the colour keys with their anchors (counts from `colors`), then the alpha keys.
void SetGradientProperties(engine::render::Material& material, std::vector<engine::Color> colors,
                           std::vector<float> anchors, const GradientAlphaArray& alphas,
                           const GradientAlphaArray& alphaAnchors);

}  // namespace VorlanLibrary::Core::Actions
