/*
 * Spreads the building of a gradient material over several frames and then hands it to one image
 * or sprite renderer. Both public constructors delegate to the private one and then set their own
 * target. Execute starts Run, which waits, collects the keys, checks the target and only then
 * applies the material and calls back.
 */
#include "game/vorlan/tween/Actions/GradientUI.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "engine/render/components/ui_material.hpp"
#include "engine/scene/routine.hpp"

namespace VorlanLibrary::Core::Actions {

GradientUI::GradientUI(const engine::Gradient& _gradient, GradientType gradientType, float _delay, Callback _onComplete)
    : VorlanOperation(nullptr),
      gradient_(_gradient),
      shader_(FindGradientShader(gradientType)),
      alphaAnchors_(kGradientAlphaAnchors),
      alphas_(kGradientAlphas),
      delay_(_delay) {
  OnComplete += std::move(_onComplete);
}

GradientUI::GradientUI(engine::ui::Image& _target, const engine::Gradient& _gradient, GradientType gradientType,
                       float _delay, Callback _onComplete)
    : GradientUI(_gradient, gradientType, _delay, std::move(_onComplete)) {
  target_ = &_target;
}

GradientUI::GradientUI(engine::SpriteRenderer& _target, const engine::Gradient& _gradient, GradientType gradientType,
                       float _delay, Callback _onComplete)
    : GradientUI(_gradient, gradientType, _delay, std::move(_onComplete)) {
  target2_ = &_target;
}

engine::Routine GradientUI::Execute() { return Run(std::static_pointer_cast<GradientUI>(shared_from_this())); }

// Static with the shared_ptr taken by value, so the coroutine's frame owns a reference and the
// operation outlives every wait even if the caller drops it.
engine::Routine GradientUI::Run(std::shared_ptr<GradientUI> self) {
  if (self->delay_ > 0.0f) co_await engine::waitSeconds(self->delay_);
  if (!self->shader_) co_return;
  engine::render::Material material(*self->shader_);
  const std::size_t count = self->gradient_.colorKeys().size();
  std::vector<engine::Color> colors;
  std::vector<float> anchors;
  for (std::size_t z = 0; z < count; ++z) {
    colors.push_back(self->gradient_.colorKeys()[z].color);
    anchors.push_back(GradientAnchor(z, count));
    // Waits after the last key too: three keys mean three waits, and the material is handed over
    // after the third.
    co_await engine::nextFrame();
  }
  // Checked after the last wait, since the target can be destroyed during any of them; nothing
  // suspends between here and the hand-over.
  if (!self->HasTarget()) co_return;
  SetGradientProperties(material, std::move(colors), std::move(anchors), self->alphas_, self->alphaAnchors_);
  self->Apply(material);
  self->OnComplete();
}

void GradientUI::Apply(const engine::render::Material& material) const {
  if (engine::ui::Image* image = target_.get()) {
    engine::setGraphicMaterial(*image, material);
  } else if (engine::SpriteRenderer* sprite = target2_.get()) {
    sprite->material = material;
  }
}

}  // namespace VorlanLibrary::Core::Actions
