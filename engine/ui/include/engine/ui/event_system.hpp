#pragma once
// UiEventSystem: one per world. It holds the screen facts the host sets, finds the topmost raycast target under a
// pointer and sends it pointer events (pointer_handlers.hpp).
//
// Topmost: canvases by sort order (higher on top), then inside a canvas by hierarchy order: a later sibling draws
// over an earlier one and a child over its parent. Only enabled raycast-target graphics on active objects are hit;
// anything else neither receives events nor blocks them.
//
// The host creates it once (ensure) and keeps it across scene loads. The world's input phase (InputPhase) calls
// setScreen whenever the screen changes and feeds every pointer change to processPointer, in the order the host
// queued them; nothing else feeds it while a game runs.
#include <map>

#include "engine/scene/component.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/screen.hpp"

namespace engine::ui {

class Graphic;

class UiEventSystem : public Component {
 public:
  // The world's event system, or nullptr.
  static UiEventSystem* find(const World& world);
  // The world's event system, made on a root object "UiEventSystem" kept across scene loads when there is none.
  static UiEventSystem& ensure(World& world);

  // The safe area is clipped to the screen. Every canvas of the world is resized at once.
  void setScreen(int width, int height, const Rect& safeArea);
  void setScreen(int width, int height);  // the safe area is the whole screen
  const UiScreen& screen() const { return screen_; }

  // Returns, for a Down, the topmost raycast target under the press (what the press landed on), else nothing.
  Ref<SceneObject> processPointer(const UiPointerEvent& event);
  // Whether a raycast target lies under a screen point: game code ignores touches that land on the UI.
  bool isPointerOverUi(const Vec2& position);
  // The object of the topmost raycast target under a screen point, or nullptr.
  SceneObject* raycast(const Vec2& position);
  // Whether a pointer is down (pressed and not yet released).
  bool isPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }

  // Pixels a pointer must move from where it went down before a drag begins (default 10).
  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

  void onCreate() override;
  void onDestroy() override;

 private:
  struct PointerState {
    Vec2 pressPosition{0.0f, 0.0f};
    Vec2 lastPosition{0.0f, 0.0f};
    Ref<SceneObject> press;
    Ref<SceneObject> drag;
    bool dragging = false;
    bool eligibleForClick = true;
  };

  Ref<SceneObject> down(const UiPointerEvent& event);
  void move(const UiPointerEvent& event);
  void release(const UiPointerEvent& event, bool allowClick);
  PointerEventData dataFor(const PointerState& state, const Vec2& position, const Vec2& delta, SceneObject* hit) const;

  UiScreen screen_{};
  float dragThreshold_ = 10.0f;
  std::map<int, PointerState> pointers_;
};

}  // namespace engine::ui
