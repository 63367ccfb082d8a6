#pragma once
// UiRenderer: the world's UI as one draw list. Every active root canvas in sort order, and inside it every enabled
// graphic on an active object in hierarchy order (parents before children, siblings in order), so later entries
// draw over earlier ones. Canvases are laid out first.
#include "engine/scene/world.hpp"
#include "engine/ui/draw_list.hpp"

namespace engine::ui {

class UiRenderer {
 public:
  static DrawList buildDrawList(World& world);
  // Same, into `list` (cleared first), reusing its storage.
  static void buildDrawList(World& world, DrawList& list);
};

}  // namespace engine::ui
