#pragma once
// Image: a sprite (or a plain colour) stretched over its rectangle, whole or partly filled.
//
// Contract: fillAmount is clamped to [0, 1] by its setter (NaN passes through unchanged, drawing nothing); it starts
// at 1. fillClockwise starts true. Changing the fill method resets the fill origin to 0. Fill geometry follows
// fill_geometry.hpp.
#include "engine/ui/fill_geometry.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/sprite.hpp"

namespace engine::ui {

enum class ImageType { Simple = 0, Filled = 1 };

class Image : public Graphic {
 public:
  const Sprite& sprite() const { return sprite_; }
  void setSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  ImageType type() const { return type_; }
  void setType(ImageType type) { type_ = type; }

  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method);
  // The origin's meaning depends on the method (fill_geometry.hpp).
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

  // The triangles this image draws, in its own space.
  void buildMesh(UiMesh& mesh) const;
  void draw(GraphicDrawer& drawer) const override;
  void onCreate() override;

  template <class Fields>
  static void describe(Fields& t) {
    Graphic::describe(t);
    t.field("sprite", &Image::sprite_);
    t.field("type", &Image::type_);
    t.field("fillMethod", &Image::fillMethod_);
    t.field("fillOrigin", &Image::fillOrigin_);
    t.field("fillAmount", &Image::fillAmount_);
    t.field("fillClockwise", &Image::fillClockwise_);
  }

 private:
  Sprite sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
};

}  // namespace engine::ui
