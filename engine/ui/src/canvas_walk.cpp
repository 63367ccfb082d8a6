/*
 * Lays out a world's root canvases and flattens a canvas's tree into a list of graphics, each with
 * the clip rectangle in force there. Layout has to come before collecting, because the clips are
 * taken from world rectangles.
 */
#include "canvas_walk.hpp"

#include "component_cast.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_clip.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {
namespace {

// The clip is passed by value, so a RectClip narrows it for its own object and descendants but not
// for siblings.
void walk(const SceneObject& object, std::optional<Rect> clip, bool isRoot, std::vector<CanvasGraphic>& out) {
  if (!object.activeInHierarchy()) return;
  const std::size_t first = out.size();
  for (const auto& component : object.components()) {
    Component* c = component.get();
    if (!c->alive()) continue;
    if (auto* graphic = componentAs<Graphic>(c)) {
      if (graphic->isActiveAndEnabled()) out.push_back({graphic, std::nullopt});
    } else if (auto* inner = componentAs<Canvas>(c); inner && !isRoot && !inner->enabled()) {
      out.resize(first);  // a disabled inner canvas hides its part of the tree
      return;
    } else if (auto* clipper = componentAs<RectClip>(c); clipper && clipper->enabled()) {
      if (const auto* rt = findComponent<RectTransform>(object)) {
        const Rect bounds = rt->worldRect();
        clip = clip ? clip->intersect(bounds) : bounds;
      }
    }
  }
  // Clips are filled in after the component loop, so a RectClip also applies to graphics listed
  // before it on the same object.
  for (std::size_t i = first; i < out.size(); ++i) out[i].clip = clip;
  for (const Transform* child : object.transform().children()) walk(child->sceneObject(), clip, false, out);
}

}  // namespace

std::vector<Canvas*> layOutCanvases(World& world) {
  std::vector<Canvas*> canvases = Canvas::activeCanvases(world);
  for (Canvas* canvas : canvases) {
    canvas->refresh();
    // refresh() returns early when the screen and scale are unchanged, so this call is what
    // settles elements reparented since the last layout.
    canvas->rectTransform().layoutSubtree();
  }
  return canvases;
}

void collectGraphics(const Canvas& canvas, std::vector<CanvasGraphic>& out) {
  walk(canvas.sceneObject(), std::nullopt, true, out);
}

}  // namespace engine::ui
