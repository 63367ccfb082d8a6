#pragma once
// Builds a gradient material from a colour gradient across frames, then gives it to a UI image or a sprite
// renderer. After the delay (game time) it makes the material, takes one colour key per frame (a gradient of n keys
// is complete n frames later), sets the gradient properties (GradientMaterial.hpp), hands the material over, and
// calls OnComplete. It has no duration and no easing.
//
// A target destroyed before the hand-over ends the routine without OnComplete. An image gets the material by name
// (its shader's) with the material's values as its own properties, so only that image changes; a sprite renderer
// gets the material itself.
#include <memory>
#include <optional>

#include "engine/render/components/gradient.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/render/gl/shader.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "game/vorlan/tween/Actions/GradientMaterial.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"
#include "game/vorlan/tween/IVorlanOperation.hpp"
#include "game/vorlan/tween/VorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class GradientUI : public VorlanOperation, public IVorlanOperation {
 public:
  using GradientType = Actions::GradientType;

  // The shader is looked up now; the gradient is copied.
  GradientUI(engine::ui::Image& _target, const engine::Gradient& _gradient, GradientType gradientType,
             float _delay = 0.0f, Callback _onComplete = nullptr);
  GradientUI(engine::SpriteRenderer& _target, const engine::Gradient& _gradient, GradientType gradientType,
             float _delay = 0.0f, Callback _onComplete = nullptr);

  // Called once, after the material is handed over. Stopped operations never call it.
  CallbackChain OnComplete;

  // The one set target; the other is null (and so is the set one once it is destroyed).
  engine::ui::Image* target() const { return target_.get(); }
  engine::SpriteRenderer* target2() const { return target2_.get(); }
  const engine::Gradient& gradient() const { return gradient_; }
  // None for a type other than the three: no material is built, and the routine ends after the delay.
  const std::optional<engine::render::Shader>& shader() const { return shader_; }
  const GradientAlphaArray& alphaAnchors() const { return alphaAnchors_; }
  const GradientAlphaArray& alphas() const { return alphas_; }
  // Seconds of game time.
  float delay() const { return delay_; }

  engine::Routine Execute() override;

 private:
  GradientUI(const engine::Gradient& _gradient, GradientType gradientType, float _delay, Callback _onComplete);
  static engine::Routine Run(std::shared_ptr<GradientUI> self);
  bool HasTarget() const { return target_.wasAssigned() ? target_.alive() : target2_.alive(); }
  void Apply(const engine::render::Material& material) const;

  engine::Ref<engine::ui::Image> target_;
  engine::Ref<engine::SpriteRenderer> target2_;
  engine::Gradient gradient_;
  std::optional<engine::render::Shader> shader_;
  GradientAlphaArray alphaAnchors_;
  GradientAlphaArray alphas_;
  float delay_;
};

}  // namespace VorlanLibrary::Core::Actions
