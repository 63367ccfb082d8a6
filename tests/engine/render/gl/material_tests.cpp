/*
 * Checks shader lookup by name and the value semantics of materials, using plain tests that create
 * no GL context. Lookups return an optional, and a failed one also logs an error, so the tests
 * pair each result with a log capture. A material starts as white Lit, takes properties by name,
 * and shares its storage with its copies until one of them is written.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/render/gl/shader.hpp"

namespace engine::render {
namespace {

TEST(ShaderLibrary, FindsEveryBuiltInShaderByItsExactName) {
  const struct {
    const char* name;
    ShaderKind kind;
    bool transparent;
  } cases[] = {
      {"Lit", ShaderKind::Lit, false},
      {"Unlit", ShaderKind::Unlit, false},
      {"UI", ShaderKind::UI, true},
      {"Sprite", ShaderKind::Sprite, true},
      {"Orvek/Sprites/LinearGradient", ShaderKind::LinearGradient, true},
      {"Orvek/Sprites/LinearAlphaGradient", ShaderKind::LinearAlphaGradient, true},
      {"Orvek/Sprites/RadialAlphaGradient", ShaderKind::RadialAlphaGradient, true},
  };
  // Spans the whole loop, so an error logged by any of the successful lookups fails the count
  // below.
  log::LogCapture capture;
  for (const auto& c : cases) {
    const auto shader = ShaderLibrary::find(c.name);
    ASSERT_TRUE(shader.has_value()) << c.name;
    EXPECT_EQ(shader->kind(), c.kind) << c.name;
    EXPECT_EQ(shader->name(), c.name);
    EXPECT_EQ(shader->transparent(), c.transparent) << c.name;
  }
  EXPECT_EQ(capture.countAt(log::Level::Error), 0);
  // Ties the table to the library: a new built-in shader fails here until it gets a row above.
  EXPECT_EQ(ShaderLibrary::names().size(), std::size(cases));
}

TEST(ShaderLibrary, UnknownNamesReturnNoneAndLogTheName) {
  // Near misses: wrong case, a trailing space and the empty name. Lookup neither trims nor folds
  // case.
  for (const char* name : {"Standard", "lit", "Orvek/Sprites/LinearGradient ", ""}) {
    // A fresh capture per name, so the expected count stays at one error for each lookup.
    log::LogCapture capture;
    EXPECT_FALSE(ShaderLibrary::find(name).has_value()) << '"' << name << '"';
    EXPECT_EQ(capture.countAt(log::Level::Error), 1);
    EXPECT_TRUE(capture.contains("unknown shader '" + std::string(name) + "'"));
  }
  log::LogCapture capture;
  EXPECT_FALSE(Material::create("NoSuchShader").has_value());
  EXPECT_TRUE(capture.contains("NoSuchShader"));
}

TEST(Material, DefaultsToWhiteLit) {
  const Material material;
  EXPECT_EQ(material.shader().kind(), ShaderKind::Lit);
  EXPECT_EQ(material.color(), Color::white());
  EXPECT_FALSE(material.getFloat("_Glossiness").has_value());
  EXPECT_FALSE(material.getTexture("_MainTex"));
}

TEST(Material, CopiesAreIndependentInstances) {
  Material original = *Material::create("Orvek/Sprites/LinearGradient");
  original.setColor(Color::red());
  original.setFloat("_ColorCount", 2.0f);
  original.setColorArray("_Colors", {Color::red(), Color::blue()});
  original.setTexture("_MainTex", TextureHandle{3, 1});

  Material copy = original;
  // Equal identity is what lets untouched copies fall into one batch; the first setter called on
  // the copy must detach it.
  EXPECT_EQ(copy.identity(), original.identity()) << "untouched copies share storage (and batch together)";
  copy.setColor(Color::green());
  copy.setFloat("_ColorCount", 3.0f);
  copy.setColorArray("_Colors", {Color::black(), Color::white(), Color::yellow()});
  copy.setTexture("_MainTex", TextureHandle{4, 2});
  copy.setShader(Shader(ShaderKind::Sprite));

  EXPECT_NE(copy.identity(), original.identity());
  EXPECT_EQ(original.color(), Color::red());
  EXPECT_EQ(original.getFloat("_ColorCount"), 2.0f);
  ASSERT_EQ(original.getColorArray("_Colors").size(), 2u);
  EXPECT_EQ(original.getColorArray("_Colors")[1], Color::blue());
  EXPECT_EQ(original.getTexture("_MainTex"), (TextureHandle{3, 1}));
  EXPECT_EQ(original.shader().kind(), ShaderKind::LinearGradient);

  EXPECT_EQ(copy.color(), Color::green());
  EXPECT_EQ(copy.getColorArray("_Colors").size(), 3u);
  EXPECT_EQ(copy.shader().kind(), ShaderKind::Sprite);

  // Writing the original after the copy diverged does not reach the copy either.
  original.setFloat("_AlphaCount", 1.0f);
  // Only the original got this key, after the split, so finding it in the copy would mean the two
  // still share storage.
  EXPECT_FALSE(copy.getFloat("_AlphaCount").has_value());
}

TEST(Material, StoresEveryPropertyKind) {
  Material m;
  m.setFloat("_Glossiness", 0.8f);
  m.setVector("_Offset", Vec4(1, 2, 3, 4));
  m.setFloatArray("_AlphaAnchors", {0.0f, 0.5f, 1.0f});
  EXPECT_EQ(m.getFloat("_Glossiness"), 0.8f);
  // A vector reads back through the colour getter with x, y, z, w as r, g, b, a, and values above
  // 1 are not clamped.
  EXPECT_EQ(m.getColor("_Offset"), (Color{1, 2, 3, 4}));
  ASSERT_EQ(m.getFloatArray("_AlphaAnchors").size(), 3u);
  EXPECT_EQ(m.getFloatArray("_AlphaAnchors")[1], 0.5f);
  EXPECT_TRUE(m.hasProperty("_AlphaAnchors"));
  EXPECT_FALSE(m.hasProperty("_Alphas"));
  // Reading an array that was never set gives an empty one, not a failure.
  EXPECT_TRUE(m.getFloatArray("_Alphas").empty());
}

TEST(Material, KeyArraysBeyondTheShaderLimitAreCutWithAWarning) {
  log::LogCapture capture;
  Material m(Shader(ShaderKind::LinearAlphaGradient));
  // Eleven keys must stay above kMaxGradientKeys, or nothing is cut and no warning comes.
  m.setFloatArray("_Alphas", std::vector<float>(11, 0.5f));
  EXPECT_EQ(m.getFloatArray("_Alphas").size(), static_cast<std::size_t>(kMaxGradientKeys));
  EXPECT_EQ(capture.countAt(log::Level::Warning), 1);
  EXPECT_TRUE(capture.contains("_Alphas"));
}

}  // namespace
}  // namespace engine::render
