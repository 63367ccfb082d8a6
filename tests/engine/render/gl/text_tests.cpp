/*
 * Checks how the font is baked and measured, how appendText() places and outlines glyphs, and how
 * UTF-8 is reduced to Latin-1. The layout tests share one font, loaded before the first of them
 * and freed after the last, and are skipped if it is absent. Glyph positions are judged from the
 * returned rectangle and the vertex list, so nothing is rendered. The plain Font tests need no
 * installed font.
 */
#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/render/gl/font.hpp"
#include "engine/render/gl/text.hpp"

namespace engine::render {
namespace {

class TextLayout : public ::testing::Test {
 protected:
  // The outer pointer gives the suite control over the font's lifetime, while the inner optional
  // records whether loading worked.
  static void SetUpTestSuite() { font_ = new std::optional<Font>(Font::loadDefault(true)); }
  static void TearDownTestSuite() { delete font_; }
  void SetUp() override {
    if (!font_->has_value()) GTEST_SKIP() << "no DejaVu font installed";
  }
  // Dereferences the pointer and then the optional, so it is valid only where SetUp has found a
  // font.
  const Font& font() { return **font_; }
  static std::optional<Font>* font_;
};
std::optional<Font>* TextLayout::font_ = nullptr;

TEST_F(TextLayout, BakesLatin1IntoAnAtlas) {
  EXPECT_GE(font().atlas().width, 1024);
  EXPECT_TRUE(font().glyph('A').present);
  EXPECT_TRUE(font().glyph(0xE9).present) << "e acute is Latin-1";
  // Comparing addresses proves that the very same glyph entry is returned, not just one with equal
  // metrics.
  EXPECT_EQ(&font().glyph(0x4E2D), &font().glyph('?')) << "outside Latin-1 falls back to '?'";
}

TEST_F(TextLayout, WidthScalesWithPixelSizeAndGrowsWithText) {
  const Vec2 small = font().measure("Hunt them all", 20.0f);
  const Vec2 large = font().measure("Hunt them all", 40.0f);
  EXPECT_GT(small.x, 50.0f);
  EXPECT_NEAR(large.x, small.x * 2.0f, 0.5f);
  EXPECT_NEAR(small.y, 20.0f, 0.5f) << "one line is pixelSize tall (ascent - descent)";
  EXPECT_GT(font().measure("Hunt them all!", 20.0f).x, small.x);
  const Vec2 twoLines = font().measure("Hunt\nthem all", 20.0f);
  // Line height is added once per line break, so two lines measure one text height plus one line
  // height.
  EXPECT_NEAR(twoLines.y, 20.0f + font().lineHeight(20.0f), 0.5f);
  EXPECT_LT(twoLines.x, small.x);
}

TEST_F(TextLayout, AlignsInsideTheRectangle) {
  const UiRect box{100, 100, 400, 200};
  const float width = font().measure("Score 120", 32.0f).x;
  for (auto h : {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right}) {
    for (auto v : {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom}) {
      UiDrawList list;
      const UiRect covered =
          appendText(list, font(), "Score 120", box, {.pixelSize = 32.0f, .horizontal = h, .vertical = v});
      ASSERT_GT(covered.width, 0.0f);
      const float tolerance = 5.0f;  // glyph side bearings
      if (h == HorizontalAlign::Left) {
        EXPECT_NEAR(covered.x, box.x, tolerance);
      }
      if (h == HorizontalAlign::Right) {
        EXPECT_NEAR(covered.right(), box.right(), tolerance);
      }
      if (h == HorizontalAlign::Center) {
        EXPECT_NEAR(covered.x + covered.width * 0.5f, box.x + box.width * 0.5f, tolerance);
      }
      // The box spans y = 100 to 300 and y grows upward, so top-aligned glyphs must end between
      // 288 and 300.5, and bottom-aligned ones must start between 99.5 and 112.
      if (v == VerticalAlign::Top) {
        EXPECT_LE(covered.top(), box.top() + 0.5f);
      }
      if (v == VerticalAlign::Top) {
        EXPECT_GT(covered.top(), box.top() - 12.0f);
      }
      if (v == VerticalAlign::Bottom) {
        EXPECT_GE(covered.y, box.y - 0.5f);
      }
      if (v == VerticalAlign::Bottom) {
        EXPECT_LT(covered.y, box.y + 12.0f);
      }
      if (v == VerticalAlign::Middle) {
        EXPECT_NEAR(covered.y + covered.height * 0.5f, box.y + box.height * 0.5f, 6.0f);
      }
      EXPECT_NEAR(covered.width, width, 6.0f);
    }
  }
}

TEST_F(TextLayout, OutlineDrawsEightCopiesUnderTheGlyphs) {
  UiDrawList plain;
  appendText(plain, font(), "Hi", {0, 0, 100, 50});
  UiDrawList outlined;
  appendText(outlined, font(), "Hi", {0, 0, 100, 50}, {.outlineWidth = 2.0f, .outlineColor = Color::black()});
  // Eight outline copies plus the glyphs themselves make nine times the vertices. Black at the
  // front of the list and white at the back show that the outline is emitted first and ends up
  // underneath.
  EXPECT_EQ(outlined.vertices().size(), plain.vertices().size() * 9);
  EXPECT_EQ(outlined.vertices().front().color, Color::black());
  EXPECT_EQ(outlined.vertices().back().color, Color::white());
}

TEST(Font, MissingFileIsAnErrorNotACrash) {
  log::LogCapture capture;
  EXPECT_FALSE(Font::load("/nonexistent/font.ttf").has_value());
  EXPECT_TRUE(capture.contains("/nonexistent/font.ttf"));
}

TEST(Font, DecodesUtf8ToLatin1) {
  EXPECT_EQ(decodeLatin1("caf\xC3\xA9"), U"caf\u00E9");
  // The three bytes of the euro sign collapse into a single '?', and decoding resumes at the '!'.
  EXPECT_EQ(decodeLatin1("\xE2\x82\xAC!"), U"?!") << "the euro sign is not Latin-1";
}

}  // namespace
}  // namespace engine::render
