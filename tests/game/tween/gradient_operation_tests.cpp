/*
 * Checks how a colour gradient becomes a material and how that material reaches an image or a
 * sprite renderer. The GradientMaterialCreator tests need no world: they read the shader name and
 * property arrays straight from the returned material. The GradientImageUI tests run on the
 * TweenTest world, stepping it with runFrames and comparing state and completion frames with the
 * frame of the call. Both groups share threeKeys and the expected alpha arrays, so a change to the
 * material's properties shows up in both.
 */
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/render/components/gradient.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "game/vorlan/tween/Actions/GradientMaterial.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"
#include "tween_fixture.hpp"

using engine::Color;
using engine::Gradient;
using tweentest::TweenTest;
using VorlanLibrary::Core::VorlanTools;
using VorlanLibrary::Core::Actions::GradientType;

namespace {

// std::span has no operator==, so the values are copied into vectors, which gtest can compare and
// print element by element.
std::vector<float> floats(std::span<const float> values) { return {values.begin(), values.end()}; }
std::vector<Color> colors(std::span<const Color> values) { return {values.begin(), values.end()}; }

// Three keys bunched near the end: the anchors do not follow the keys' times.
Gradient threeKeys() {
  return Gradient({{Color::red(), 0.1f}, {Color::green(), 0.9f}, {Color::blue(), 0.95f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
}

// Not evenly spaced: five even anchors would be 0, 0.25, 0.5, 0.75 and 1, so the rule for colour
// anchors does not produce these.
const std::vector<float> kAlphaAnchors{0.0f, 0.3f, 0.5f, 0.7f, 1.0f};
// Opaque at every anchor. The alpha keys of threeKeys include a 0, so a material that copied them
// would not match.
const std::vector<float> kAlphas{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

void expectGradientMaterial(const engine::render::Material& material, const std::vector<Color>& keyColors,
                            const std::vector<float>& anchors) {
  EXPECT_EQ(colors(material.getColorArray("_Colors")), keyColors);
  EXPECT_EQ(floats(material.getFloatArray("_ColorAnchors")), anchors);
  EXPECT_EQ(material.getFloat("_ColorCount"), static_cast<float>(keyColors.size()));
  // The gradient's own alpha keys are not used.
  EXPECT_EQ(floats(material.getFloatArray("_Alphas")), kAlphas);
  EXPECT_EQ(floats(material.getFloatArray("_AlphaAnchors")), kAlphaAnchors);
  EXPECT_EQ(material.getFloat("_AlphaCount"), 5.0f);
}

// gtest appends the name to the generated test's name, so it must be unique among the cases and
// hold no spaces or punctuation.
struct ShaderCase {
  std::string name;
  GradientType type;
  std::string shader;
};

class GradientShaders : public ::testing::TestWithParam<ShaderCase> {};

}  // namespace

TEST_P(GradientShaders, EachTypeBuildsItsMaterialOnItsShader) {
  const std::optional<engine::render::Material> material =
      VorlanTools::GradientMaterialCreator(threeKeys(), GetParam().type);
  // Stops the test here when no material came back, since the lines below dereference the
  // optional.
  ASSERT_TRUE(material.has_value());
  EXPECT_EQ(material->shader().name(), GetParam().shader);
  expectGradientMaterial(*material, {Color::red(), Color::green(), Color::blue()}, {0.0f, 0.5f, 1.0f});
}

INSTANTIATE_TEST_SUITE_P(
    ThreeTypes, GradientShaders,
    ::testing::Values(ShaderCase{"LinearAlpha", GradientType::LinearAlpha, "Orvek/Sprites/LinearAlphaGradient"},
                      ShaderCase{"Linear", GradientType::Linear, "Orvek/Sprites/LinearGradient"},
                      ShaderCase{"RadialAlpha", GradientType::RadialAlpha, "Orvek/Sprites/RadialAlphaGradient"}),
    [](const ::testing::TestParamInfo<ShaderCase>& caseInfo) { return caseInfo.param.name; });

// An anchor is index / (count - 1): index 1 of 5 gives 1/4 = 0.25 and index 4 gives 1. For a count
// of 1 that would be 0/0, so the lone key is a case of its own with anchor 0.
TEST(GradientMaterial, AnchorsSpreadEvenlyAndALoneKeySitsAtZero) {
  using VorlanLibrary::Core::Actions::GradientAnchor;
  EXPECT_EQ(GradientAnchor(0, 1), 0.0f);
  EXPECT_EQ(GradientAnchor(0, 2), 0.0f);
  EXPECT_EQ(GradientAnchor(1, 2), 1.0f);
  EXPECT_EQ(GradientAnchor(1, 5), 0.25f);
  EXPECT_EQ(GradientAnchor(4, 5), 1.0f);

  // The key's time of 0.6 does not carry over, as its anchor is 0. With no alpha keys in the
  // gradient, the five fixed alphas are still expected.
  const auto single = VorlanTools::GradientMaterialCreator(Gradient({{Color::yellow(), 0.6f}}, {}));
  ASSERT_TRUE(single.has_value());
  expectGradientMaterial(*single, {Color::yellow()}, {0.0f});
}

TEST(GradientMaterial, EveryCallMakesANewMaterial) {
  auto first = VorlanTools::GradientMaterialCreator(threeKeys());
  auto second = VorlanTools::GradientMaterialCreator(threeKeys());
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->identity(), second->identity());
  // Cutting the first material's array to one colour must leave three in the second, so the two
  // cannot share property storage.
  first->setColorArray("_Colors", {Color::black()});
  EXPECT_EQ(second->getColorArray("_Colors").size(), 3u);
}

TEST(GradientMaterial, ATypeOutsideTheThreeFindsNoShaderAndBuildsNothing) {
  // Has to be alive before the call below, so that the error logged there is counted.
  engine::log::LogCapture log;
  EXPECT_FALSE(VorlanTools::GradientMaterialCreator(threeKeys(), static_cast<GradientType>(3)).has_value());
  EXPECT_EQ(log.countAt(engine::log::Level::Error), 1);
}

// One colour key per frame: three keys are taken on the call's frame and the next two, and the material reaches
// the image on the frame after the third.
TEST_F(TweenTest, GradientImageUIAppliesTheMaterialOneFramePerColourKeyAfterTheCall) {
  engine::SceneObject& object = world.createObject("Banner");
  auto& image = object.addComponent<engine::ui::Image>();
  const std::uint64_t callFrame = frame();
  VorlanTools::GradientImageUI(object.transform(), threeKeys(), 0.0f, recordCompletion(), GradientType::Linear);
  for (int i = 0; i < 3; ++i) {
    // Each pass looks before it steps: i = 0 sees the call's own frame and i = 2 sees call + 2.
    // The third runFrames then reaches call + 3, where the material is expected.
    EXPECT_EQ(image.materialProperties(), nullptr) << "frame " << i;
    EXPECT_TRUE(image.material().empty());
    runFrames();
  }
  ASSERT_NE(image.materialProperties(), nullptr);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 3);
  EXPECT_EQ(image.material(), "Orvek/Sprites/LinearGradient");
  const engine::ui::MaterialProperties& properties = *image.materialProperties();
  // An image keeps its shader by name and its properties in maps by type. at() throws on a missing
  // key, so an absent property fails the test instead of reading as an empty array.
  EXPECT_EQ(properties.colorArrays.at("_Colors"), (std::vector<Color>{Color::red(), Color::green(), Color::blue()}));
  EXPECT_EQ(properties.floatArrays.at("_ColorAnchors"), (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(properties.floatArrays.at("_Alphas"), kAlphas);
  EXPECT_EQ(properties.floatArrays.at("_AlphaAnchors"), kAlphaAnchors);
  EXPECT_EQ(properties.floats.at("_ColorCount"), 3.0f);
  EXPECT_EQ(properties.floats.at("_AlphaCount"), 5.0f);
}

TEST_F(TweenTest, GradientImageUICountsItsFramesFromTheEndOfTheDelay) {
  engine::SceneObject& object = world.createObject("Glow");
  auto& sprite = object.addComponent<engine::SpriteRenderer>();
  const std::uint64_t callFrame = frame();
  VorlanTools::GradientImageUI(object.transform(), threeKeys(), 0.25f, recordCompletion());
  // 0.25 s at 1/64 s a frame is 16 frames, so the keys are taken on call + 16, + 17 and + 18.
  // After 18 frames the sprite still has its earlier material; the next frame, call + 19, replaces
  // it.
  runFrames(18);
  EXPECT_EQ(sprite.material.shader().kind(), engine::render::ShaderKind::Sprite);
  EXPECT_TRUE(completions.empty());
  runFrames();
  // The delay of 16 frames ends on frame call + 16, which takes the first key.
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], callFrame + 19);
  EXPECT_EQ(sprite.material.shader().name(), "Orvek/Sprites/LinearAlphaGradient");
  expectGradientMaterial(sprite.material, {Color::red(), Color::green(), Color::blue()}, {0.0f, 0.5f, 1.0f});
}

TEST_F(TweenTest, GradientImageUIPrefersTheImageToASpriteRendererOnTheSameObject) {
  engine::SceneObject& object = world.createObject("Both");
  // Added before the image, so a choice by order of adding would pick the sprite renderer and fail
  // the test.
  auto& sprite = object.addComponent<engine::SpriteRenderer>();
  auto& image = object.addComponent<engine::ui::Image>();
  VorlanTools::GradientImageUI(object.transform(), threeKeys());
  runFrames(4);
  EXPECT_NE(image.materialProperties(), nullptr);
  EXPECT_EQ(sprite.material.shader().kind(), engine::render::ShaderKind::Sprite);
}

TEST_F(TweenTest, GradientImageUIWhoseImageIsDestroyedMidwayNeverCallsBack) {
  engine::SceneObject& object = world.createObject("Doomed");
  object.addComponent<engine::ui::Image>();
  engine::RoutineHandle build = VorlanTools::GradientImageUI(object.transform(), threeKeys(), 0.0f, recordCompletion());
  world.destroy(&object);
  // Twice the three frames an undisturbed build needs, so a late callback would have shown up by
  // now.
  runFrames(6);
  EXPECT_FALSE(build.running());
  EXPECT_TRUE(completions.empty());
}
