#pragma once
// Text layout into UI draw lists: lines split at '\n', aligned inside a rectangle, with an optional
// outline drawn under the glyphs.
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/render/gl/font.hpp"
#include "engine/render/gl/ui_draw_list.hpp"

namespace engine::render {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float pixelSize = 32.0f;
  Color color = Color::white();
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  float outlineWidth = 0.0f;  // pixels; 0: none
  Color outlineColor = Color::black();
  std::optional<UiRect> clip;
};

// Emits the text into list using font.texture(); returns the rectangle the glyphs cover.
UiRect appendText(UiDrawList& list, const Font& font, std::string_view text, const UiRect& rect,
                  const TextStyle& style = {});

}  // namespace engine::render
