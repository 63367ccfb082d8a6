/*
 * Walks the laid-out canvases and lets every collected graphic draw itself through one reused
 * drawer, which turns local meshes and text into screen-space entries of a DrawList. Entries keep
 * the order in which canvases and graphics are visited.
 */
#include "engine/ui/ui_renderer.hpp"

#include <cmath>

#include "canvas_walk.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {
namespace {

// Maps what one graphic draws from its own space to screen pixels.
class ScreenDrawer final : public GraphicDrawer {
 public:
  explicit ScreenDrawer(DrawList& list) : list_(list) {}

  // Must run before the graphic draws, because addMesh and addText take the matrix, scale, clip
  // and material properties from what is stored here.
  void begin(const Graphic& graphic, const std::optional<Rect>& clip) {
    toScreen_ = graphic.transform().localToWorldMatrix();
    // Text has a single size, so only the vertical scale counts. The absolute value keeps mirrored
    // graphics positive: a y scale of -3 turns 20 pixels into 60.
    scale_ = std::abs(graphic.transform().lossyScale().y);
    clip_ = clip;
    materialProperties_ = graphic.sharedMaterialProperties();
  }

  void addMesh(const UiMesh& mesh, std::string_view texture, std::string_view material) override {
    // The graphic's mesh is const, so its vertices are moved to screen space in a member copy
    // whose storage is reused from mesh to mesh.
    vertices_ = mesh.vertices;
    for (UiVertex& v : vertices_) v.position = Vec2(toScreen_ * Vec4(v.position, 0.0f, 1.0f));
    list_.addTriangles(vertices_, mesh.indices,
                       DrawState{.texture = std::string(texture),
                                 .material = std::string(material),
                                 .clip = clip_,
                                 .materialProperties = materialProperties_});
  }

  void addText(const TextRun& run, const Rect& localRect) override {
    TextRun placed = run;
    Vec2 lo(0.0f), hi(0.0f);
    for (int i = 0; i < 4; ++i) {
      const Vec2 corner(i & 1 ? localRect.x + localRect.width : localRect.x,
                        i & 2 ? localRect.y + localRect.height : localRect.y);
      const Vec2 p(toScreen_ * Vec4(corner, 0.0f, 1.0f));
      // The first corner seeds both bounds; starting from the zero vectors would stretch the box
      // to the screen origin. A rotated rectangle ends up as the upright box around its four
      // corners.
      lo = i == 0 ? p : glm::min(lo, p);
      hi = i == 0 ? p : glm::max(hi, p);
    }
    placed.rect = Rect::fromMinMax(lo, hi);
    placed.pixelSize = run.pixelSize * scale_;
    placed.outlineWidth = run.outlineWidth * scale_;
    placed.clip = clip_;
    list_.addText(std::move(placed));
  }

 private:
  DrawList& list_;
  Mat4 toScreen_{1.0f};
  float scale_ = 1.0f;
  std::optional<Rect> clip_;
  std::shared_ptr<const MaterialProperties> materialProperties_;
  std::vector<UiVertex> vertices_;
};

}  // namespace

DrawList UiRenderer::buildDrawList(World& world) {
  DrawList list;
  buildDrawList(world, list);
  return list;
}

void UiRenderer::buildDrawList(World& world, DrawList& list) {
  list.clear();
  ScreenDrawer drawer(list);
  std::vector<CanvasGraphic> graphics;
  for (Canvas* canvas : layOutCanvases(world)) {
    // Emptied per canvas, or the graphics of earlier canvases would be drawn again.
    graphics.clear();
    collectGraphics(*canvas, graphics);
    for (const CanvasGraphic& entry : graphics) {
      drawer.begin(*entry.graphic, entry.clip);
      entry.graphic->draw(drawer);
    }
  }
}

}  // namespace engine::ui
