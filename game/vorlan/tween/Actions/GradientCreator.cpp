/*
 * Builds a gradient material in a single call: the constructor resolves the shader once, and
 * ExecuteReturn turns the stored colour keys into parallel arrays and sets them on a fresh
 * material.
 */
#include "game/vorlan/tween/Actions/GradientCreator.hpp"

#include <utility>
#include <vector>

#include "engine/scene/routine.hpp"

namespace VorlanLibrary::Core::Actions {

namespace {

engine::Routine waitOneFrame() { co_await engine::nextFrame(); }

}  // namespace

GradientCreator::GradientCreator(const engine::Gradient& _gradient, GradientType gradientType)
    : gradient_(_gradient),
      shader_(FindGradientShader(gradientType)),
      alphaAnchors_(kGradientAlphaAnchors),
      alphas_(kGradientAlphas) {}

std::optional<engine::render::Material> GradientCreator::ExecuteReturn() const {
  if (!shader_) return std::nullopt;
  engine::render::Material material(*shader_);
  const std::size_t count = gradient_.colorKeys().size();
  std::vector<engine::Color> colors;
  std::vector<float> anchors;
  // Both vectors grow together, so colour z stays paired with anchor z; three keys get anchors 0,
  // 0.5 and 1. A gradient without keys leaves both empty.
  for (std::size_t z = 0; z < count; ++z) {
    colors.push_back(gradient_.colorKeys()[z].color);
    anchors.push_back(GradientAnchor(z, count));
  }
  SetGradientProperties(material, std::move(colors), std::move(anchors), alphas_, alphaAnchors_);
  return material;
}

engine::Routine GradientCreator::Execute() { return waitOneFrame(); }

}  // namespace VorlanLibrary::Core::Actions
