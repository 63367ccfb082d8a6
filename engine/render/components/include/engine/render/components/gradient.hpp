#pragma once
// A colour gradient: colour keys and alpha keys, each at a time in [0, 1], evaluated by blending the two keys
// around a time. Authored with effects and UI; the gradient shaders take its keys as material arrays.
//
// Contract: keys are kept as given (not sorted, not limited); evaluate() reads them in time order. Before the first
// key and after the last one the end key holds. No colour keys read as white, no alpha keys as opaque. Colour keys
// carry their own alpha, which evaluate() ignores: alpha comes from the alpha keys only.
#include <utility>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {

struct GradientColorKey {
  Color color = Color::white();
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
      : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {}

  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  void setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
  }

  // The colour at `time`: rgb from the colour keys, alpha from the alpha keys.
  Color evaluate(float time) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
