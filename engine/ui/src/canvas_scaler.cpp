/*
 * Computes the canvas scale, either a fixed factor or the ratio of the screen to a reference
 * resolution. Each setter stores its value and then forces the canvas on the same object to
 * refresh, which calls scaleFor() and lays the tree out again.
 */
#include "engine/ui/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

float CanvasScaler::scaleFor(float width, float height) const {
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
  // A zero size on either side would lead to a division by zero or the logarithm of zero below.
  if (width <= 0.0f || height <= 0.0f || referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f) {
    return 1.0f;
  }
  const float byWidth = width / referenceResolution_.x;
  const float byHeight = height / referenceResolution_.y;
  switch (screenMatchMode_) {
    // With an 800x600 reference on a 1600x900 screen the ratios are 2 and 1.5: Expand takes 1.5,
    // so the whole reference area fits, and Shrink takes 2.
    case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blending the logarithms keeps the result symmetric: a screen twice as wide and half as high as the
      // reference gives 1 at match 0.5, where a plain average would give 1.25.
      const float match = std::clamp(match_, 0.0f, 1.0f);
      return std::exp2((1.0f - match) * std::log2(byWidth) + match * std::log2(byHeight));
    }
  }
}

void CanvasScaler::changed() {
  // An inactive canvas can wait, as its next refresh() reads the stored settings anyway.
  if (!sceneObject().activeInHierarchy()) return;
  if (auto* canvas = getComponent<Canvas>()) canvas->refresh(true);
}

void CanvasScaler::setScaleMode(ScaleMode mode) {
  scaleMode_ = mode;
  changed();
}
void CanvasScaler::setScaleFactor(float factor) {
  scaleFactor_ = factor;
  changed();
}
void CanvasScaler::setReferenceResolution(const Vec2& resolution) {
  referenceResolution_ = resolution;
  changed();
}
void CanvasScaler::setScreenMatchMode(ScreenMatchMode mode) {
  screenMatchMode_ = mode;
  changed();
}
void CanvasScaler::setMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
  changed();
}

}  // namespace engine::ui
