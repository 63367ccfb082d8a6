#pragma once
// A TrueType font baked into a Latin-1 glyph atlas (stb_truetype, oversampled), measured and laid
// out at any pixel size. Text is UTF-8; characters outside Latin-1 show as '?'.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/types.hpp"
#include "engine/render/gl/handles.hpp"
#include "engine/render/gl/texture_data.hpp"

namespace engine::render {

struct FontGlyph {
  // Atlas uvs (top-left origin, as the atlas rows are stored) and the quad relative to the pen on
  // the baseline, in atlas pixels with y down.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float advance = 0;
  bool present = false;
};

class Font {
 public:
  // Bakes the file at bakePixelHeight (48 px by default, 2x2 oversampling). Errors are logged.
  static std::optional<Font> load(const std::string& path, float bakePixelHeight = 48.0f);
  // DejaVu Sans (Bold when bold) from TENDRILS_CONTENT_DIR/fonts, content/fonts, the system font
  // folders, then any DejaVu or Liberation sans font found there.
  static std::optional<Font> loadDefault(bool bold = true);

  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;
  ~Font();

  const std::string& path() const { return path_; }
  float bakePixelHeight() const { return bakeHeight_; }
  // White RGBA with coverage in alpha, made on each call; upload with Renderer::createTexture and setTexture().
  // The font keeps only the coverage (a quarter of the bytes) for as long as it lives.
  TextureData atlas() const;
  void setTexture(TextureHandle texture) { texture_ = texture; }
  TextureHandle texture() const { return texture_; }

  // Metrics at a pixel size (the font's ascent - descent equals pixelSize).
  float ascent(float pixelSize) const;
  float descent(float pixelSize) const;  // negative
  float lineHeight(float pixelSize) const;
  // Width of the widest line and the height of all lines, in pixels.
  Vec2 measure(std::string_view text, float pixelSize) const;
  float kerning(unsigned first, unsigned second, float pixelSize) const;
  const FontGlyph& glyph(unsigned codepoint) const;

 private:
  Font();
  struct FontInfo;
  std::string path_;
  float bakeHeight_ = 48.0f;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  std::vector<std::uint8_t> coverage_;  // one byte a texel, bottom row first
  std::array<FontGlyph, 256> glyphs_{};
  std::unique_ptr<FontInfo> info_;
  TextureHandle texture_;
};

// UTF-8 to Latin-1 code points ('?' for anything else).
std::u32string decodeLatin1(std::string_view utf8);

}  // namespace engine::render
