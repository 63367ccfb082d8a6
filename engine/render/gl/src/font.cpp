/*
 * Bakes the Latin-1 glyphs of a TrueType file once into a one-channel coverage atlas with
 * stb_truetype, then answers layout questions at other pixel sizes by scaling from the bake
 * height. Font::load returns a Font only after reading, parsing and packing have all succeeded;
 * the metrics and kerning then read the font's own tables through info_. Text arrives as UTF-8,
 * and decodeLatin1 turns it into the codes that measure looks up in the glyph table.
 */
#include "engine/render/gl/font.hpp"

#include <stb_truetype.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/log/log.hpp"

namespace engine::render {

// Allocated on its own, so moving a Font leaves the file bytes, and the pointers stb keeps into
// them, where they are. The file vector must not change after stbtt_InitFont.
struct Font::FontInfo {
  std::vector<unsigned char> file;  // stbtt_fontinfo points into it
  stbtt_fontinfo info{};
  // Pixels per font unit at the bake height; the metrics below stay in font units.
  float bakeScale = 1.0f;
  int ascent = 0;
  // Normally negative, as it is measured upwards from the baseline.
  int descent = 0;
  int lineGap = 0;
};

// The special members are defaulted below FontInfo's definition because destroying info_ needs the
// complete type.
Font::Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
TextureData Font::atlas() const {
  TextureData atlas;
  atlas.width = atlasWidth_;
  atlas.height = atlasHeight_;
  atlas.rgba.resize(coverage_.size() * 4u);
  // Colour stays white and coverage goes into alpha, so a tint colours the glyph without darkening
  // its soft edges.
  for (std::size_t i = 0; i < coverage_.size(); ++i) {
    atlas.rgba[i * 4] = atlas.rgba[i * 4 + 1] = atlas.rgba[i * 4 + 2] = 255;
    atlas.rgba[i * 4 + 3] = coverage_[i];
  }
  return atlas;
}

Font::~Font() = default;

std::optional<Font> Font::load(const std::string& path, float bakePixelHeight) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    log::error("Font: cannot open " + path);
    return std::nullopt;
  }
  auto info = std::make_unique<FontInfo>();
  info->file.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  if (info->file.empty() || stbtt_InitFont(&info->info, info->file.data(), 0) == 0) {
    log::error("Font: " + path + " is not a TrueType font");
    return std::nullopt;
  }
  Font font;
  font.path_ = path;
  font.bakeHeight_ = bakePixelHeight;
  info->bakeScale = stbtt_ScaleForPixelHeight(&info->info, bakePixelHeight);
  stbtt_GetFontVMetrics(&info->info, &info->ascent, &info->descent, &info->lineGap);

  // Latin-1 without the control ranges, packed with 2x2 oversampling so that scaled text stays crisp.
  constexpr int kRanges[2][2] = {{32, 95}, {160, 96}};
  // Indexed by code point, so each range is written at its own first code and read back with c
  // directly.
  std::vector<stbtt_packedchar> packed(256);
  const int sizes[][2] = {{1024, 1024}, {2048, 1024}, {2048, 2048}};
  bool done = false;
  std::vector<unsigned char> coverage;
  int width = 0;
  int height = 0;
  // Tries the smallest atlas first. Each attempt starts from zeroed coverage, so glyphs from a
  // failed one leave no trace.
  for (const auto& size : sizes) {
    width = size[0];
    height = size[1];
    coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    stbtt_pack_context pack;
    if (stbtt_PackBegin(&pack, coverage.data(), width, height, 0, 2, nullptr) == 0) continue;
    // Has to come after stbtt_PackBegin, which resets oversampling to 1, and before the ranges are
    // packed.
    stbtt_PackSetOversampling(&pack, 2, 2);
    bool ok = true;
    for (const auto& range : kRanges) {
      ok = ok && stbtt_PackFontRange(&pack, info->file.data(), 0, bakePixelHeight, range[0], range[1],
                                     packed.data() + range[0]) != 0;
    }
    stbtt_PackEnd(&pack);
    if (ok) {
      done = true;
      break;
    }
  }
  if (!done) {
    log::error("Font: " + path + " does not fit a 2048x2048 atlas at " + std::to_string(bakePixelHeight) + " px");
    return std::nullopt;
  }
  font.atlasWidth_ = width;
  font.atlasHeight_ = height;
  font.coverage_ = std::move(coverage);
  for (const auto& range : kRanges) {
    for (int c = range[0]; c < range[0] + range[1]; ++c) {
      float x = 0.0f;
      float y = 0.0f;
      stbtt_aligned_quad q;
      // x starts at 0 and comes back as the glyph's advance in bake pixels; the quad is relative
      // to the baseline, with y down.
      stbtt_GetPackedQuad(packed.data(), width, height, c, &x, &y, &q, 0);
      FontGlyph& g = font.glyphs_[static_cast<std::size_t>(c)];
      // Textures are stored bottom row first, so v counts up from the atlas' last row.
      g = {q.s0, 1.0f - q.t0, q.s1, 1.0f - q.t1, q.x0, q.y0, q.x1, q.y1, x, true};
    }
  }
  font.info_ = std::move(info);
  return font;
}

std::optional<Font> Font::loadDefault(bool bold) {
  const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::filesystem::path> candidates;
  if (const char* content = std::getenv("TENDRILS_CONTENT_DIR")) candidates.emplace_back(content);
  candidates.emplace_back("content");
  std::vector<std::filesystem::path> files;
  for (const auto& root : candidates) files.push_back(root / "fonts" / file);
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                          "/usr/local/share/fonts"}) {
    files.push_back(std::filesystem::path(dir) / file);
  }
  for (const char* other : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                            "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"}) {
    files.emplace_back(other);
  }
  std::error_code ignored;
  // The first file that exists decides the result: if load rejects it, later candidates are not
  // tried. The error_code overload makes an unreadable path count as absent instead of throwing.
  for (const auto& candidate : files) {
    if (std::filesystem::is_regular_file(candidate, ignored)) return load(candidate.string());
  }
  log::error("Font: no " + file + " found (install fonts-dejavu-core or add content/fonts/" + file + ")");
  return std::nullopt;
}

// Font units to bake pixels, then to the asked size. With ascent 1800, descent -600 and a bake
// height of 64, bakeScale is 64 / 2400; at 32 px the ascent is 24 and the descent -8, together the
// 32 asked for.
float Font::ascent(float pixelSize) const {
  return static_cast<float>(info_->ascent) * info_->bakeScale * pixelSize / bakeHeight_;
}
float Font::descent(float pixelSize) const {
  return static_cast<float>(info_->descent) * info_->bakeScale * pixelSize / bakeHeight_;
}
float Font::lineHeight(float pixelSize) const {
  return static_cast<float>(info_->ascent - info_->descent + info_->lineGap) * info_->bakeScale * pixelSize /
         bakeHeight_;
}

float Font::kerning(unsigned first, unsigned second, float pixelSize) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&info_->info, static_cast<int>(first), static_cast<int>(second))) *
         info_->bakeScale * pixelSize / bakeHeight_;
}

// Codes from 256 up and slots that were not baked (control codes, 127 to 159) fall back to '?',
// which lies in the first baked range.
const FontGlyph& Font::glyph(unsigned codepoint) const {
  const FontGlyph& g = glyphs_[codepoint < 256 ? codepoint : '?'];
  return g.present ? g : glyphs_['?'];
}

Vec2 Font::measure(std::string_view text, float pixelSize) const {
  const std::u32string codes = decodeLatin1(text);
  const float scale = pixelSize / bakeHeight_;
  float widest = 0.0f;
  float width = 0.0f;
  int lines = 1;
  char32_t previous = 0;
  for (char32_t c : codes) {
    if (c == U'\n') {
      widest = std::max(widest, width);
      width = 0.0f;
      // Kerning applies within a line only, so the next line starts without a left neighbour.
      previous = 0;
      ++lines;
      continue;
    }
    if (previous != 0) width += kerning(previous, c, pixelSize);
    width += glyph(c).advance * scale;
    previous = c;
  }
  widest = std::max(widest, width);
  // The first line counts from ascent to descent and each further one adds a line height. Empty
  // text is still one line high, and a trailing newline adds a line.
  const float height = (ascent(pixelSize) - descent(pixelSize)) + static_cast<float>(lines - 1) * lineHeight(pixelSize);
  return {widest, height};
}

// Yields one code per UTF-8 sequence: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9. Three- and four-byte
// sequences lie outside Latin-1 and become a single '?', as does a stray continuation byte.
std::u32string decodeLatin1(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    char32_t code = U'?';
    std::size_t length = 1;
    if (byte < 0x80) {
      code = byte;
    } else if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      length = 2;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
    }
    if (code > 0xFF || (code < 0x20 && code != U'\n')) code = U'?';
    out.push_back(code);
    i += length;
  }
  return out;
}

}  // namespace engine::render
