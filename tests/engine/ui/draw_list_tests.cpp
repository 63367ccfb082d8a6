/*
 * Builds draw lists from small canvases and checks the order of the commands, their geometry in
 * screen pixels, their merging and their clipping. UiRenderer::buildDrawList walks the world and
 * yields commands; triangle commands point into shared index and vertex arrays, text commands into
 * a list of text runs. The helpers turn that into something easy to compare: a list of names for
 * the order, and a bounding rectangle for the geometry. The clip test also sends points through
 * the event system, since drawing and hit testing have to agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_clip.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// The texture of each triangle command and "text:<string>" for each text command, in order.
std::vector<std::string> order(const DrawList& list) {
  // A text command carries only an index, so its string is looked up in the list's text runs.
  std::vector<std::string> out;
  for (const DrawCommand& c : list.commands()) {
    out.push_back(c.kind == DrawKind::Text ? "text:" + list.textRuns()[c.textRun].text : c.state.texture);
  }
  return out;
}

// The smallest rectangle round the vertices a command uses. It goes through the command's own
// index range, because the vertex array is shared by all commands of the list.
Rect bounds(const DrawList& list, const DrawCommand& command) {
  // Inverted on purpose, so the first vertex replaces both corners. The command needs at least one
  // index for the result to mean anything.
  Vec2 lo(1e9f), hi(-1e9f);
  for (std::uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i) {
    const Vec2 p = list.vertices()[list.indices()[i]].position;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::fromMinMax(lo, hi);
}

// Adds images whose texture is their own name. That lets order() tell them apart, and it keeps
// neighbours from merging into one command, as differing textures are differing states.
class DrawListTest : public UiTest {
 protected:
  Image& textured(const std::string& name, Component& parent, Vec2 at = Vec2(0.0f), Vec2 size = Vec2(100.0f)) {
    Image& image = makeImage(name, parent, at, size);
    image.setSprite(Sprite{.texture = name});
    return image;
  }
};

// Top is created first but has the higher sort order, so it comes last. Within a canvas a parent
// precedes its children, and a whole branch precedes the next sibling. Inactive objects, disabled
// images and images below an inactive object leave no command.
TEST_F(DrawListTest, CanvasesDrawInSortOrderAndGraphicsInHierarchyOrder) {
  Canvas& top = makeCanvas("Top", 1);
  Canvas& bottom = makeCanvas("Bottom", 0);
  textured("top", top);
  Image& parent = textured("parent", bottom);
  textured("child", parent);
  // The parent's first child is the image named "child", which becomes the parent here, giving a
  // third level.
  textured("grandchild", *parent.sceneObject().transform().child(0)->sceneObject().getComponent<Image>());
  textured("sibling", bottom);
  textured("hidden", bottom).sceneObject().setActive(false);
  textured("disabled", bottom).setEnabled(false);
  Image& underHidden = textured("underHidden", bottom);
  textured("belowInactive", underHidden);
  underHidden.sceneObject().setActive(false);

  const DrawList list = UiRenderer::buildDrawList(world);
  EXPECT_EQ(order(list), (std::vector<std::string>{"parent", "child", "grandchild", "sibling", "top"}));
}

// The screen's centre is pixel (540, 960). At scale 2 the element covers x from 540 to 740 and y
// from 920 to 1000, which is the 200 x 80 rectangle expected first.
TEST_F(DrawListTest, TrianglesAreInScreenPixelsThroughTheTransform) {
  Canvas& canvas = makeCanvas();
  canvas.sceneObject().addComponent<CanvasScaler>().setScaleFactor(2.0f);
  Image& image = textured("button", canvas, Vec2(50.0f, 0.0f), Vec2(100.0f, 40.0f));
  image.setColor(Color::red());

  DrawList list = UiRenderer::buildDrawList(world);
  ASSERT_EQ(list.commands().size(), 1u);
  // Canvas units are two pixels: the element spans (0..100) x (-20..20) units from the screen's centre.
  EXPECT_EQ(bounds(list, list.commands()[0]), (Rect{540.0f, 920.0f, 200.0f, 80.0f}));
  // The tint is stored per vertex, not in the command's state.
  EXPECT_EQ(list.vertices()[0].color, Color::red());

  // A press-scaled element shrinks round its pivot.
  image.transform().setLocalScale(Vec3(0.5f, 0.5f, 1.0f));
  // Rebuilds into the same list. Command 0 has to be the new one, so what the list held before
  // must be replaced, not added to. The pivot is at pixel (640, 960), and half of 200 x 80 round
  // it starts at (590, 940).
  UiRenderer::buildDrawList(world, list);
  EXPECT_EQ(bounds(list, list.commands()[0]), (Rect{590.0f, 940.0f, 100.0f, 40.0f}));
}

// The label stands between two images in the hierarchy, so its text command has to stay between
// their triangle commands, or it would be drawn over "above" or under "below".
TEST_F(DrawListTest, TextRunsKeepTheirPlaceAndScaleWithTheCanvas) {
  Canvas& canvas = makeCanvas();
  canvas.sceneObject().addComponent<CanvasScaler>().setScaleFactor(2.0f);
  textured("below", canvas);
  Text& label = makeRect("Label", canvas, Vec2(0.0f), Vec2(200.0f, 50.0f)).sceneObject().addComponent<Text>();
  label.setText("Level 3");
  label.setFontSize(20);
  label.setAlignment(TextAnchor::MiddleCenter);
  label.setOutline(true);
  label.setOutlineWidth(1.5f);
  label.setColor(Color::yellow());
  textured("above", canvas);
  makeRect("Empty", canvas).sceneObject().addComponent<Text>();  // no text, nothing drawn

  const DrawList list = UiRenderer::buildDrawList(world);
  EXPECT_EQ(order(list), (std::vector<std::string>{"below", "text:Level 3", "above"}));
  const TextRun& run = list.textRuns().at(0);
  // The run is in pixels, with lengths doubled by the canvas scale: 200 x 50 units become 400 x
  // 100 round (540, 960), font size 20 becomes 40 and outline 1.5 becomes 3.
  EXPECT_EQ(run.rect, (Rect{340.0f, 910.0f, 400.0f, 100.0f}));
  EXPECT_FLOAT_EQ(run.pixelSize, 40.0f);
  EXPECT_FLOAT_EQ(run.outlineWidth, 3.0f);
  EXPECT_EQ(run.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(run.color, Color::yellow());
}

// A and B share a material and follow each other, so they become one command of 12 indices, 6 for
// each quad. C has no material, which changes the state and starts a second command.
TEST_F(DrawListTest, ConsecutiveGraphicsWithTheSameStateShareACommand) {
  Canvas& canvas = makeCanvas();
  makeImage("A", canvas).setMaterial("Gradient");
  makeImage("B", canvas, Vec2(200.0f, 0.0f)).setMaterial("Gradient");
  makeImage("C", canvas);
  const DrawList list = UiRenderer::buildDrawList(world);
  ASSERT_EQ(list.commands().size(), 2u);
  EXPECT_EQ(list.commands()[0].indexCount, 12u);
  EXPECT_EQ(list.commands()[0].state.material, "Gradient");
  EXPECT_EQ(list.commands()[1].state.material, "");
}

// The viewport is 200 units square round the centre, so its clip is 440..640 by 860..1060 in
// pixels. The row reaches from 70 to 170 above the centre and the viewport ends at 100: a point at
// 90 hits the row, one at 150 is inside the row but clipped away. The image outside the viewport
// carries no clip.
TEST_F(DrawListTest, ARectClipLimitsDrawingAndRaycastsBelowIt) {
  Canvas& canvas = makeCanvas();
  RectTransform& viewport = makeRect("Viewport", canvas, Vec2(0.0f), Vec2(200.0f));
  viewport.sceneObject().addComponent<RectClip>();
  textured("row", viewport, Vec2(0.0f, 120.0f), Vec2(200.0f, 100.0f));  // half outside, above
  textured("outside", canvas, Vec2(400.0f, 0.0f));

  const DrawList list = UiRenderer::buildDrawList(world);
  ASSERT_EQ(list.commands().size(), 2u);
  EXPECT_EQ(list.commands()[0].state.clip, (Rect{440.0f, 860.0f, 200.0f, 200.0f}));
  EXPECT_FALSE(list.commands()[1].state.clip.has_value());
  EXPECT_TRUE(events->isPointerOverUi(screen(Vec2(0.0f, 90.0f))));
  EXPECT_FALSE(events->isPointerOverUi(screen(Vec2(0.0f, 150.0f)))) << "the row's part outside the viewport";
}

}  // namespace
