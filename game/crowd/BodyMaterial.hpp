#pragma once
// BodyMaterial: a look authored on a game component (a shader name and a main colour) and applied to a
// renderer's own material instance. Humans switch between two of these as the creature grows strong enough to
// kill them.
#include <string>

#include "engine/math/color.hpp"

namespace engine {
class MeshRenderer;
}

struct BodyMaterial {
  std::string shader = "Lit";
  engine::Color color = engine::Color::white();

  // Gives the renderer's material instance this shader (when it exists) and colour; the instance stays the
  // renderer's own, so other renderers sharing the template are not touched.
  void applyTo(engine::MeshRenderer& renderer) const;
};
