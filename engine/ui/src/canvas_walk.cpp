#include "canvas_walk.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_clip.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {
namespace {

void walk(const SceneObject& object, std::optional<Rect> clip, bool isRoot, std::vector<CanvasGraphic>& out) {
  if (!object.activeInHierarchy()) return;
  if (!isRoot) {
    // A disabled inner canvas hides its part of the tree.
    if (const auto* inner = object.getComponent<Canvas>(); inner && !inner->enabled()) return;
  }
  if (const auto* clipper = object.getComponent<RectClip>(); clipper && clipper->enabled()) {
    if (const auto* rt = object.getComponent<RectTransform>()) {
      const Rect bounds = rt->worldRect();
      clip = clip ? clip->intersect(bounds) : bounds;
    }
  }
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic && graphic->alive() && graphic->isActiveAndEnabled()) out.push_back({graphic, clip});
  }
  for (const Transform* child : object.transform().children()) walk(child->sceneObject(), clip, false, out);
}

}  // namespace

std::vector<Canvas*> layOutCanvases(World& world) {
  std::vector<Canvas*> canvases = Canvas::activeCanvases(world);
  for (Canvas* canvas : canvases) {
    canvas->refresh();
    canvas->rectTransform().layoutSubtree();
  }
  return canvases;
}

void collectGraphics(const Canvas& canvas, std::vector<CanvasGraphic>& out) {
  walk(canvas.sceneObject(), std::nullopt, true, out);
}

}  // namespace engine::ui
