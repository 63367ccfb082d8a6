#pragma once
// CanvasScaler: how a canvas turns screen pixels into its own units. It sits on the canvas's object; the canvas
// reads it whenever the screen or a setting changes.
//
// With W x H screen pixels and reference resolution (rw, rh), the scale s is:
//   constant pixel size    s = scaleFactor
//   match width or height  s = 2^((1 - match) * log2(W / rw) + match * log2(H / rh))   (match 0: width, 1: height)
//   expand                 s = min(W / rw, H / rh)   (the whole reference area stays visible)
//   shrink                 s = max(W / rw, H / rh)   (the reference area fills the screen)
// and the canvas's own size is (W, H) / s.
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler final : public Component {
 public:
  ScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(ScaleMode mode);
  // Constant pixel size: canvas units per screen pixel is 1 / scaleFactor. Must be above 0.
  float scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(float factor);
  // Screen pixels the layout was authored for; both above 0.
  Vec2 referenceResolution() const { return referenceResolution_; }
  void setReferenceResolution(const Vec2& resolution);
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void setScreenMatchMode(ScreenMatchMode mode);
  // 0 matches the width, 1 the height; clamped to [0, 1].
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);

  // The canvas scale for a screen of width x height pixels; 1 when the screen or the reference is empty.
  float scaleFor(float width, float height) const;

  template <class Fields>
  static void describe(Fields& t) {
    t.field("scaleMode", &CanvasScaler::scaleMode_);
    t.field("scaleFactor", &CanvasScaler::scaleFactor_);
    t.field("referenceResolution", &CanvasScaler::referenceResolution_);
    t.field("screenMatchMode", &CanvasScaler::screenMatchMode_);
    t.field("matchWidthOrHeight", &CanvasScaler::match_);
  }

 private:
  void changed();

  ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.0f;
  // A portrait phone screen: the layouts of this game are authored for it.
  Vec2 referenceResolution_{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.0f;
};

}  // namespace engine::ui
