/*
 * Turns raw pointer events into handler calls on the UI objects of a world. processPointer()
 * dispatches on the phase; down, move and release share one PointerState per pointer id, which
 * lives from press to release or cancel. A raycast finds the topmost graphic, and the event goes
 * to the nearest object, from there up through its ancestors, that handles it. Handlers may
 * destroy objects or feed events back in, so the state is looked up again or copied around the
 * calls.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "canvas_walk.hpp"
#include "component_cast.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace engine::ui {
namespace {

// One list serves all worlds, and find() picks the entry by world. The Refs can outlive their
// systems, so dead entries are pruned before the list is read.
std::vector<Ref<UiEventSystem>>& systems() {
  static std::vector<Ref<UiEventSystem>> all;
  return all;
}

template <class Handler>
bool handles(const SceneObject& object) {
  for (const auto& c : object.components()) {
    if (c->alive() && c->isActiveAndEnabled() && componentAs<Handler>(c.get())) return true;
  }
  return false;
}

// The first object from `start` up through its ancestors with an active, enabled Handler.
template <class Handler>
SceneObject* handlerFor(SceneObject* start) {
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
    if (handles<Handler>(t->sceneObject())) return &t->sceneObject();
  }
  return nullptr;
}

// Sends the event to every active, enabled Handler on the object. Handlers may change the object's components,
// so the list is read first; destroyed components stay in memory until the end of the frame.
template <class Handler, class Call>
void execute(const Ref<SceneObject>& target, Call call) {
  SceneObject* object = target.get();
  if (!object) return;
  std::vector<Component*> components;
  for (const auto& c : object->components()) components.push_back(c.get());
  for (Component* c : components) {
    // Checked at call time, because an earlier handler in this loop may have destroyed or disabled
    // this component.
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    if (auto* handler = componentAs<Handler>(c)) call(*handler);
  }
}

}  // namespace

UiEventSystem* UiEventSystem::find(const World& world) {
  auto& all = systems();
  std::erase_if(all, [](const Ref<UiEventSystem>& s) { return !s; });
  for (const Ref<UiEventSystem>& s : all) {
    if (&s->world() == &world) return s.get();
  }
  return nullptr;
}

UiEventSystem& UiEventSystem::ensure(World& world) {
  if (UiEventSystem* existing = find(world)) return *existing;
  SceneObject& object = world.createObjectInScene(world.keepAliveScene(), "UiEventSystem");
  return object.addComponent<UiEventSystem>();
}

void UiEventSystem::onCreate() {
  // A second system is never listed, so find() does not return it and its setScreen() refreshes no
  // canvas.
  if (find(world())) {
    log::warning("A second UiEventSystem on '" + sceneObject().name() + "' is ignored: the world has one already");
    return;
  }
  systems().emplace_back(this);
}

void UiEventSystem::onDestroy() {
  std::erase_if(systems(), [this](const Ref<UiEventSystem>& s) { return !s || s.get() == this; });
}

void UiEventSystem::setScreen(int width, int height, const Rect& safeArea) {
  UiScreen screen;
  screen.width = std::max(width, 0);
  screen.height = std::max(height, 0);
  // Clipping keeps the safe area within the screen even when the host passes a larger one.
  screen.safeArea = safeArea.intersect(screen.pixelRect());
  screen_ = screen;
  if (find(world()) != this) return;
  for (Canvas* canvas : Canvas::activeCanvases(world())) canvas->refresh();
}

void UiEventSystem::setScreen(int width, int height) {
  setScreen(width, height, Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
}

SceneObject* UiEventSystem::raycast(const Vec2& position) {
  std::vector<Canvas*> canvases = layOutCanvases(world());
  std::vector<CanvasGraphic> graphics;
  // Both loops run against the drawing order, so the first hit is the graphic the player sees on
  // top. It blocks whatever lies beneath, even if nothing on it handles pointers.
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    graphics.clear();
    collectGraphics(**canvas, graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
      const Graphic& g = *it->graphic;
      if (!g.raycastTarget()) continue;
      // The clip is in screen pixels, so it is tested before the point is converted to the
      // graphic's own space.
      if (it->clip && !it->clip->contains(position)) continue;
      const Vec3 local = g.transform().inverseTransformPoint(Vec3(position, 0.0f));
      if (g.raycast(Vec2(local))) return &g.sceneObject();
    }
  }
  return nullptr;
}

bool UiEventSystem::isPointerOverUi(const Vec2& position) { return raycast(position) != nullptr; }

// Leaves pointerId unset, so callers fill it in themselves.
PointerEventData UiEventSystem::dataFor(const PointerState& state, const Vec2& position, const Vec2& delta,
                                        SceneObject* hit) const {
  PointerEventData data;
  data.position = position;
  data.delta = delta;
  data.pressPosition = state.pressPosition;
  data.dragging = state.dragging;
  data.hitObject = hit;
  data.pressObject = state.press;
  data.dragObject = state.drag;
  return data;
}

Ref<SceneObject> UiEventSystem::processPointer(const UiPointerEvent& event) {
  switch (event.phase) {
    case PointerPhase::Down:
      // Ends the old press without a click, so its press and drag targets still get their closing
      // events before the new press begins.
      if (pointers_.count(event.pointerId)) release(event, false);  // its release was lost
      return down(event);
    case PointerPhase::Move: move(event); break;
    case PointerPhase::Up: release(event, true); break;
    case PointerPhase::Cancel: release(event, false); break;
  }
  return {};
}

Ref<SceneObject> UiEventSystem::down(const UiPointerEvent& event) {
  SceneObject* hit = raycast(event.position);
  const Ref<SceneObject> landed = hit;
  PointerState& state = pointers_[event.pointerId];
  state.pressPosition = event.position;
  state.lastPosition = event.position;
  PointerEventData data = dataFor(state, event.position, Vec2(0.0f), hit);
  data.pointerId = event.pointerId;

  SceneObject* press = handlerFor<PointerDownHandler>(hit);
  if (press) {
    // Set by hand, since the stored state receives its press target only after the down handlers
    // have run.
    data.pressObject = press;
    execute<PointerDownHandler>(data.pressObject, [&](PointerDownHandler& h) { h.onPointerDown(data); });
  } else {
    press = handlerFor<PointerClickHandler>(hit);  // a click target without a down handler still takes the press
  }
  // The handlers may have released or replaced this pointer's state.
  auto it = pointers_.find(event.pointerId);
  if (it == pointers_.end()) return landed;
  it->second.press = press;
  // Chosen separately from the press: a button inside a draggable panel gives the button the press
  // and the panel the drag.
  it->second.drag = handlerFor<DragHandler>(hit);
  it->second.eligibleForClick = true;
  return landed;
}

void UiEventSystem::move(const UiPointerEvent& event) {
  auto it = pointers_.find(event.pointerId);
  if (it == pointers_.end()) return;
  PointerState& state = it->second;
  const Vec2 delta = event.position - state.lastPosition;
  // Updated even when nothing can be dragged, so a delta covers one step only.
  state.lastPosition = event.position;
  if (!state.drag) return;

  SceneObject* hit = nullptr;
  if (!state.dragging) {
    // Straight distance from the press point, not path length. With a threshold of 10, a press at
    // x = 0 moved to 6 does nothing; moved on to 12 it starts the drag with a delta of 6.
    if (glm::length(event.position - state.pressPosition) < dragThreshold_) return;
    state.dragging = true;
    hit = raycast(event.position);
    PointerEventData data = dataFor(state, event.position, delta, hit);
    data.pointerId = event.pointerId;
    // Copied because a begin-drag handler may erase this pointer's state, which would leave the
    // reference dangling.
    const Ref<SceneObject> drag = state.drag;
    const Ref<SceneObject> press = state.press;
    execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(data); });
    // A drag taken by another object ends the press there: it gets its pointer-up now and can no
    // longer click. When one object has both roles, the press stays and a click is still possible
    // on release.
    if (press && press != drag) {
      execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(data); });
      auto again = pointers_.find(event.pointerId);
      if (again == pointers_.end()) return;
      // Cleared so that release() does not send a second pointer-up.
      again->second.press = nullptr;
      again->second.eligibleForClick = false;
    }
  } else {
    hit = raycast(event.position);
  }
  auto current = pointers_.find(event.pointerId);
  if (current == pointers_.end()) return;
  PointerEventData data = dataFor(current->second, event.position, delta, hit);
  data.pointerId = event.pointerId;
  execute<DragHandler>(current->second.drag, [&](DragHandler& h) { h.onDrag(data); });
}

void UiEventSystem::release(const UiPointerEvent& event, bool allowClick) {
  auto it = pointers_.find(event.pointerId);
  if (it == pointers_.end()) return;
  // Copied and erased before any handler runs, so an event fed in by a handler finds this pointer
  // already gone.
  const PointerState state = it->second;
  pointers_.erase(it);

  SceneObject* hit = raycast(event.position);
  PointerEventData data = dataFor(state, event.position, event.position - state.lastPosition, hit);
  data.pointerId = event.pointerId;
  // A click needs the release over the object that took the press.
  const bool click =
      allowClick && state.eligibleForClick && state.press && handlerFor<PointerClickHandler>(hit) == state.press.get();
  // The click was decided above, before this handler can move or disable anything. The order is
  // up, click, end of drag; a cancel skips only the click.
  execute<PointerUpHandler>(state.press, [&](PointerUpHandler& h) { h.onPointerUp(data); });
  if (click) execute<PointerClickHandler>(state.press, [&](PointerClickHandler& h) { h.onPointerClick(data); });
  if (state.dragging) execute<EndDragHandler>(state.drag, [&](EndDragHandler& h) { h.onEndDrag(data); });
}

}  // namespace engine::ui
