/*
 * Holds the steps shared by the gradient builders: a gradient type leads to a shader name and then
 * to the shader, key indices become anchors, and the finished arrays are written to a material
 * under fixed property names.
 */
#include "game/vorlan/tween/Actions/GradientMaterial.hpp"

#include <utility>

namespace VorlanLibrary::Core::Actions {

std::string_view GradientShaderName(GradientType type) {
  switch (type) {
    case GradientType::LinearAlpha: return "Orvek/Sprites/LinearAlphaGradient";
    case GradientType::Linear: return "Orvek/Sprites/LinearGradient";
    case GradientType::RadialAlpha: return "Orvek/Sprites/RadialAlphaGradient";
  }
  // An enum class can hold a value without an enumerator, through a cast, so the switch can fall
  // through to here.
  return {};
}

std::optional<engine::render::Shader> FindGradientShader(GradientType type) {
  return engine::render::ShaderLibrary::find(GradientShaderName(type));
}

float GradientAnchor(std::size_t index, std::size_t count) {
  // Also covers a count of 0, where the unsigned count - 1 would wrap round. With five keys, index
  // 3 gives 3 / 4 = 0.75.
  if (count < 2) return 0.0f;
  return static_cast<float>(index) / static_cast<float>(count - 1);
}

void SetGradientProperties(engine::render::Material& material, std::vector<engine::Color> colors,
                           std::vector<float> anchors, const GradientAlphaArray& alphas,
                           const GradientAlphaArray& alphaAnchors) {
  // Taken first because the next line moves colors away, after which its size can't be relied on.
  const auto colorCount = static_cast<float>(colors.size());
  material.setColorArray("_Colors", std::move(colors));
  material.setFloatArray("_ColorAnchors", std::move(anchors));
  material.setFloatArray("_Alphas", std::vector<float>(alphas.begin(), alphas.end()));
  material.setFloatArray("_AlphaAnchors", std::vector<float>(alphaAnchors.begin(), alphaAnchors.end()));
  material.setFloat("_ColorCount", colorCount);
  material.setFloat("_AlphaCount", static_cast<float>(alphas.size()));
}

}  // namespace VorlanLibrary::Core::Actions
