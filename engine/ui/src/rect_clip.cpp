/*
 * Gives the object a RectTransform on creation if it has none.
 */
#include "engine/ui/rect_clip.hpp"

#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

void RectClip::onCreate() { ensureRectTransform(sceneObject()); }

}  // namespace engine::ui
