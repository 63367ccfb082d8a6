#pragma once
// Canvas: the root of a UI tree drawn over the screen (screen-overlay). The canvas drives its own RectTransform:
// it covers the screen, its Transform sits at the screen's centre with the canvas scale s (CanvasScaler), so world
// space below it is screen pixels (y up, origin bottom-left) and its local size is (W, H) / s.
//
// Canvases draw in ascending sort order (higher on top), ties in creation order. A canvas must be a root object.
// A canvas inside another canvas is laid out and drawn as part of the outer one; its own sort order is ignored.
// The screen size comes from the world's UiEventSystem; without one the canvas is empty (a warning says so once).
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/screen.hpp"

namespace engine::ui {

class RectTransform;

class Canvas final : public Component {
 public:
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }

  // The screen rectangle the canvas covers, in pixels: (0, 0, W, H).
  Rect pixelRect() const { return screen_.pixelRect(); }
  // Screen pixels per canvas unit.
  float scaleFactor() const { return scale_; }
  // The screen facts last applied (UiEventSystem::setScreen).
  const UiScreen& screen() const { return screen_; }
  RectTransform& rectTransform() const;
  // False for a canvas inside another canvas.
  bool isRootCanvas() const;

  // Re-reads the screen and the scaler and, if either changed (or `force`), resizes and lays out the tree.
  void refresh(bool force = false);

  // Root canvases of the world that are active and enabled, in drawing order (lowest sort order first).
  static std::vector<Canvas*> activeCanvases(const World& world);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  template <class Fields>
  static void describe(Fields& t) {
    t.field("sortOrder", &Canvas::sortOrder_);
  }

 private:
  int sortOrder_ = 0;
  UiScreen screen_{};
  float scale_ = 1.0f;
  bool applied_ = false;
  bool warnedNoScreen_ = false;
};

}  // namespace engine::ui
