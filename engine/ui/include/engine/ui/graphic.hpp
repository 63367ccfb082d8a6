#pragma once
// Graphic: the base of everything a canvas draws and raycasts (Image, Text). A graphic draws in its RectTransform's
// space; the renderer maps that to screen pixels through the Transform, so scale and rotation apply.
//
// Only graphics that are enabled on active objects under an active canvas draw or receive pointer events; of those,
// only raycast targets can be hit.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/tween/color_target.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/material_properties.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine::ui {

class Canvas;
class RectTransform;

// Receives what a graphic draws, in the graphic's own space.
class GraphicDrawer {
 public:
  virtual ~GraphicDrawer() = default;
  virtual void addMesh(const UiMesh& mesh, std::string_view texture, std::string_view material) = 0;
  // A text run whose rectangle and sizes are in the graphic's own units; the drawer maps them to pixels.
  virtual void addText(const TextRun& run, const Rect& localRect) = 0;
};

// A graphic's colour is what authored colour tweens animate.
class Graphic : public Component, public tween::ColorTweenTarget {
 public:
  Color color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }
  // Material by name; empty: the default UI material.
  const std::string& material() const { return material_; }
  void setMaterial(std::string name) { material_ = std::move(name); }
  // Values set on this graphic's own instance of that material (not authored; null when none). Setting them
  // replaces the previous ones; the draw list shares them with the graphic until they are next set.
  const MaterialProperties* materialProperties() const { return materialProperties_.get(); }
  const std::shared_ptr<const MaterialProperties>& sharedMaterialProperties() const { return materialProperties_; }
  void setMaterialProperties(MaterialProperties properties) {
    materialProperties_ = std::make_shared<const MaterialProperties>(std::move(properties));
  }
  void clearMaterialProperties() { materialProperties_.reset(); }

  Color tweenColor() const override { return color_; }
  void setTweenColor(const Color& color) override { color_ = color; }

  RectTransform* rectTransform() const;
  // The root canvas above this graphic, or nullptr.
  Canvas* canvas() const;

  virtual void draw(GraphicDrawer& drawer) const = 0;
  // Whether a point of the graphic's own space hits it; by default anywhere in its rectangle.
  virtual bool raycast(const Vec2& localPoint) const;

  void onCreate() override;

  template <class Fields>
  static void describe(Fields& t) {
    t.field("color", &Graphic::color_);
    t.field("raycastTarget", &Graphic::raycastTarget_);
    t.field("material", &Graphic::material_);
  }

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  std::string material_;
  std::shared_ptr<const MaterialProperties> materialProperties_;
};

}  // namespace engine::ui
