/*
 * Checks that values set on a single graphic travel with its draw command, and that colour tweens
 * reach images and labels alike. The first test builds the draw list from the world and compares
 * the state of its commands; the second lets the world tick until the tweens have ended.
 */
#include <gtest/gtest.h>

#include "engine/tween/tween_animation.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// Builds a fresh set on each call, so the comparisons below are by value. Two sets differ only in
// the first anchor, which is enough to keep two draws with the same material apart.
MaterialProperties gradientKeys(float firstAnchor) {
  MaterialProperties properties;
  properties.floatArrays["_ColorAnchors"] = {firstAnchor, 1.0f};
  properties.colorArrays["_Colors"] = {Color::red(), Color::blue()};
  properties.floats["_ColorCount"] = 2.0f;
  return properties;
}

}  // namespace

TEST_F(UiTest, AGraphicsOwnMaterialValuesReachItsDrawCommandAndKeepItApart) {
  Canvas& canvas = makeCanvas();
  makeImage("Plain", canvas, Vec2(-300.0f, 0.0f));
  Image& tinted = makeImage("Tinted", canvas, Vec2(0.0f));
  Image& other = makeImage("Other", canvas, Vec2(300.0f, 0.0f));
  tinted.setMaterial("Orvek/Sprites/LinearGradient");
  other.setMaterial("Orvek/Sprites/LinearGradient");
  tinted.setMaterialProperties(gradientKeys(0.0f));
  other.setMaterialProperties(gradientKeys(0.5f));

  const DrawList list = UiRenderer::buildDrawList(world);
  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.commands()[0].state.materialProperties, nullptr);
  ASSERT_NE(list.commands()[1].state.materialProperties, nullptr);
  EXPECT_EQ(*list.commands()[1].state.materialProperties, gradientKeys(0.0f));
  EXPECT_EQ(list.commands()[1].state.material, "Orvek/Sprites/LinearGradient");
  EXPECT_EQ(*list.commands()[2].state.materialProperties, gradientKeys(0.5f));

  // Cleared, the image draws with the plain state again and merges with its neighbour.
  tinted.clearMaterialProperties();
  tinted.setMaterial("");
  // Plain and Tinted now share one command, and Other keeps its own.
  EXPECT_EQ(UiRenderer::buildDrawList(world).commands().size(), 2u);
}

// Images and text labels are colour targets of authored tweens.
TEST_F(UiTest, AuthoredColourTweensFadeImagesAndLabels) {
  Canvas& canvas = makeCanvas();
  Image& image = makeImage("Flash", canvas);
  Text& label = makeRect("Label", canvas).sceneObject().addComponent<Text>();
  for (Component* target : {static_cast<Component*>(&image), static_cast<Component*>(&label)}) {
    auto& animation = target->sceneObject().addComponent<tween::TweenAnimation>();
    animation.kind = tween::TweenKind::Color;
    animation.color = Color::red();
    animation.duration = 0.25f;
  }
  // 20 steps of 1/64 s make 0.3125 s, past the duration of 0.25 s, so the colours must equal the
  // target exactly.
  for (int i = 0; i < 20; ++i) world.tick(1.0 / 64.0);
  EXPECT_EQ(image.color(), Color::red());
  EXPECT_EQ(label.color(), Color::red());
}
