#pragma once
// Fades the main colour of a mesh renderer's own material instance (so only that renderer changes) from a start to
// an end colour. Each step writes start + k (end - start) on every channel, with k the eased progress cut to
// [0, 1].
#include "engine/math/color.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/Actions/ComponentOperation.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class ColorMaterial : public ComponentOperation<engine::MeshRenderer, engine::Color> {
 public:
  // Works on the material of _target's mesh renderer; the start is that material's colour now. _target must carry
  // a mesh renderer: without one the error is logged and the operation ends at its first step, writing nothing
  // and calling nothing back, as if its target had been destroyed.
  ColorMaterial(engine::Transform& _target, const engine::Color& _endValue, float _duration, float _delay = 0.0f,
                EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr);

  // The renderer's own material instance; null once the renderer is destroyed.
  engine::render::Material* target() const;

  engine::Color StepValue(float eased) const override {
    return engine::lerpUnclamped(startValue(), endValue(), Clamp01(eased));
  }

 protected:
  void Write(engine::MeshRenderer& target, const engine::Color& value) const override {
    target.material().setColor(value);
  }
};

}  // namespace VorlanLibrary::Core::Actions
