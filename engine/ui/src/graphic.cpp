/*
 * Supplies what graphics share: their rectangle, their canvas and a hit test against the plain
 * rectangle.
 */
#include "engine/ui/graphic.hpp"

#include "component_cast.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return findComponent<RectTransform>(sceneObject()); }

// Climbs to the top without stopping at the first match, so with nested canvases the outermost one
// is returned, or null without any.
Canvas* Graphic::canvas() const {
  Canvas* root = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (auto* c = findComponent<Canvas>(t->sceneObject())) root = c;
  }
  return root;
}

bool Graphic::raycast(const Vec2& localPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->rect().contains(localPoint);
}

void Graphic::onCreate() { ensureRectTransform(sceneObject()); }

}  // namespace engine::ui
