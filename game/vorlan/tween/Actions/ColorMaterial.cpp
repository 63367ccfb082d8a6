/*
 * Prepares a colour fade on a mesh renderer: the constructor finds the renderer through the
 * transform and reads its starting colour, and the inherited step routine later blends and writes
 * through the header's hooks.
 */
#include "game/vorlan/tween/Actions/ColorMaterial.hpp"

#include <utility>

#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"

namespace VorlanLibrary::Core::Actions {

namespace {

engine::MeshRenderer* rendererOf(const engine::Transform& target) {
  auto* renderer = target.getComponent<engine::MeshRenderer>();
  if (!renderer) engine::log::error("ColorMaterial: " + target.sceneObject().describe() + " has no MeshRenderer");
  return renderer;
}

}  // namespace

ColorMaterial::ColorMaterial(engine::Transform& _target, const engine::Color& _endValue, float _duration, float _delay,
                             EaseMethod _easingMethod, Callback _onComplete)
    : ComponentOperation(rendererOf(_target), engine::Color::white(), _endValue, _duration, _delay,
                         std::move(_easingMethod), std::move(_onComplete)) {
  // White in the initialiser list is a placeholder, because the renderer may be null and its
  // material can't be read there; the real start replaces it here.
  if (engine::MeshRenderer* renderer = component()) setStartValue(renderer->material().color());
}

engine::render::Material* ColorMaterial::target() const {
  engine::MeshRenderer* renderer = component();
  return renderer ? &renderer->material() : nullptr;
}

}  // namespace VorlanLibrary::Core::Actions
