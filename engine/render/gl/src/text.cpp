/*
 * Lays out a string inside a rectangle and appends its glyphs to a UI draw list. Text is split at
 * newlines, each line is measured and aligned, and the resulting quads are collected before
 * drawing. That buffer lets one layout serve the outline copies, the fill and the returned bounds.
 */
#include "engine/render/gl/text.hpp"

#include <algorithm>
#include <vector>

namespace engine::render {

namespace {

struct GlyphQuad {
  UiRect rect;
  Vec4 uv;
};

}  // namespace

UiRect appendText(UiDrawList& list, const Font& font, std::string_view text, const UiRect& rect,
                  const TextStyle& style) {
  const float size = style.pixelSize;
  const float scale = size / font.bakePixelHeight();
  const std::u32string codes = decodeLatin1(text);
  // Starting with one line keeps back() valid and makes lines.size() - 1 zero for empty text. A
  // trailing newline adds an empty line that still counts towards the height.
  std::vector<std::u32string> lines(1);
  for (char32_t c : codes) {
    if (c == U'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  const float ascent = font.ascent(size);
  const float blockHeight =
      (ascent - font.descent(size)) + static_cast<float>(lines.size() - 1) * font.lineHeight(size);
  float baseline = rect.top() - ascent;
  if (style.vertical == VerticalAlign::Middle) baseline = rect.y + rect.height * 0.5f + blockHeight * 0.5f - ascent;
  if (style.vertical == VerticalAlign::Bottom) baseline = rect.y + blockHeight - ascent;

  std::vector<GlyphQuad> quads;
  for (const std::u32string& line : lines) {
    // Measuring must apply the same kerning and advances as the placement loop below, or centred
    // and right-aligned lines would drift.
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (i > 0) width += font.kerning(line[i - 1], line[i], size);
      width += font.glyph(line[i]).advance * scale;
    }
    float pen = rect.x;
    if (style.horizontal == HorizontalAlign::Center) pen = rect.x + (rect.width - width) * 0.5f;
    if (style.horizontal == HorizontalAlign::Right) pen = rect.right() - width;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (i > 0) pen += font.kerning(line[i - 1], line[i], size);
      const FontGlyph& g = font.glyph(line[i]);
      // Glyphs without width, such as a blank, add no quad but still advance the pen.
      if (g.x1 > g.x0) {
        // Glyph boxes are y down from the baseline; screen space is y up.
        const float left = pen + g.x0 * scale;
        const float top = baseline - g.y0 * scale;
        const float bottom = baseline - g.y1 * scale;
        // With baseline 100, scale 1, y0 -10 and y1 2, top is 110 and bottom 98, so the height is
        // 12. V is swapped to match the bottom-up rectangle.
        quads.push_back({{left, bottom, (g.x1 - g.x0) * scale, top - bottom}, Vec4(g.u0, g.v1, g.u1, g.v0)});
      }
      pen += g.advance * scale;
    }
    baseline -= font.lineHeight(size);
  }

  UiDrawState state;
  state.texture = font.texture();
  state.clip = style.clip;
  // Every outline copy is added before the first fill, so no outline follows a neighbouring
  // glyph's fill. The 0.7 factor keeps diagonal offsets about w long.
  if (style.outlineWidth > 0.0f) {
    const float w = style.outlineWidth;
    const Vec2 offsets[8] = {{-w, 0},
                             {w, 0},
                             {0, -w},
                             {0, w},
                             {-w * 0.7f, -w * 0.7f},
                             {w * 0.7f, -w * 0.7f},
                             {-w * 0.7f, w * 0.7f},
                             {w * 0.7f, w * 0.7f}};
    for (const Vec2& offset : offsets) {
      for (const GlyphQuad& q : quads) {
        list.addQuad({q.rect.x + offset.x, q.rect.y + offset.y, q.rect.width, q.rect.height}, style.outlineColor, state,
                     q.uv);
      }
    }
  }
  // Bounds cover fill quads only, not the outline, and stay all zero when nothing is drawn.
  UiRect covered{0, 0, 0, 0};
  bool first = true;
  for (const GlyphQuad& q : quads) {
    list.addQuad(q.rect, style.color, state, q.uv);
    if (first) {
      covered = q.rect;
      first = false;
    } else {
      const float left = std::min(covered.x, q.rect.x);
      const float bottom = std::min(covered.y, q.rect.y);
      covered = {left, bottom, std::max(covered.right(), q.rect.right()) - left,
                 std::max(covered.top(), q.rect.top()) - bottom};
    }
  }
  return covered;
}

}  // namespace engine::render
