#pragma once
// Text: a label. It emits a text run for the renderer, which lays the glyphs out inside the label's rectangle; this
// module does not measure or render fonts. Sizes are in canvas units and scale with the canvas. Best fit is off:
// the text keeps its font size whatever the rectangle. The text is shown in the player's language: an English text
// is looked up in the active catalogue when drawn (catalogue.hpp); a text already translated or built from a
// translated format is set with setLiteralText and shown as given.
#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/text_anchor.hpp"

namespace engine::ui {

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  // An English text, shown translated.
  void setText(std::string text) {
    text_ = std::move(text);
    literal_ = false;
  }
  // A text in the player's language already (see catalogue.hpp's format()), shown as given.
  void setLiteralText(std::string text) {
    text_ = std::move(text);
    literal_ = true;
  }
  // What the label shows: the text, translated unless it was set literally.
  std::string shownText() const;
  // Font by name; empty: the default font.
  const std::string& font() const { return font_; }
  void setFont(std::string font) { font_ = std::move(font); }
  // Canvas units; at least 1.
  int fontSize() const { return fontSize_; }
  void setFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor alignment) { alignment_ = alignment; }

  // An outline drawn under the glyphs; width in canvas units.
  bool outline() const { return outline_; }
  void setOutline(bool enabled) { outline_ = enabled; }
  Color outlineColor() const { return outlineColor_; }
  void setOutlineColor(const Color& color) { outlineColor_ = color; }
  float outlineWidth() const { return outlineWidth_; }
  void setOutlineWidth(float width) { outlineWidth_ = width; }

  void draw(GraphicDrawer& drawer) const override;

  template <class Fields>
  static void describe(Fields& t) {
    Graphic::describe(t);
    t.field("text", &Text::text_);
    t.field("font", &Text::font_);
    t.field("fontSize", &Text::fontSize_);
    t.field("alignment", &Text::alignment_);
    t.field("outline", &Text::outline_);
    t.field("outlineColor", &Text::outlineColor_);
    t.field("outlineWidth", &Text::outlineWidth_);
  }

 private:
  std::string text_;
  bool literal_ = false;
  std::string font_;
  int fontSize_ = 32;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool outline_ = false;
  Color outlineColor_{0.0f, 0.0f, 0.0f, 0.5f};
  float outlineWidth_ = 1.0f;
};

}  // namespace engine::ui
