#pragma once
// Builds a gradient material from a colour gradient at once (GradientMaterial.hpp): the colour keys with anchors
// spread evenly from 0 to 1, and the fixed alpha keys. Each ExecuteReturn() makes a new material.
#include <optional>

#include "engine/render/components/gradient.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/render/gl/shader.hpp"
#include "game/vorlan/tween/Actions/GradientMaterial.hpp"
#include "game/vorlan/tween/IVorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class GradientCreator : public IVorlanOperation {
 public:
  using GradientType = Actions::GradientType;

  // The shader is looked up now; the gradient is copied.
  GradientCreator(const engine::Gradient& _gradient, GradientType gradientType);

  const engine::Gradient& gradient() const { return gradient_; }
  // None for a type other than the three.
  const std::optional<engine::render::Shader>& shader() const { return shader_; }
  const GradientAlphaArray& alphaAnchors() const { return alphaAnchors_; }
  const GradientAlphaArray& alphas() const { return alphas_; }

  // A new gradient material; none when there is no shader.
  std::optional<engine::render::Material> ExecuteReturn() const;
  // Only waits one frame and ends: the material comes from ExecuteReturn().
  engine::Routine Execute() override;

 private:
  engine::Gradient gradient_;
  std::optional<engine::render::Shader> shader_;
  GradientAlphaArray alphaAnchors_;
  GradientAlphaArray alphas_;
};

}  // namespace VorlanLibrary::Core::Actions
