/*
 * Fits each root canvas to the screen and lists a world's active root canvases in sort order.
 * Enabling a canvas enters it in one list shared by all worlds and applies the screen at once.
 * Later refresh() calls return early until the screen or the scale changes, unless forced.
 * activeCanvases() picks one world's roots out of the shared list.
 */
#include "engine/ui/canvas.hpp"

#include "component_cast.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {
namespace {

// Every enabled canvas of every world; each world's are picked out by activeCanvases.
std::vector<Ref<Canvas>>& enabledCanvases() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

}  // namespace

RectTransform& Canvas::rectTransform() const { return ensureRectTransform(sceneObject()); }

// A disabled canvas on an ancestor still counts, so the canvases below it don't become roots in
// its place.
bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (findComponent<Canvas>(t->sceneObject())) return false;
  }
  return true;
}

void Canvas::refresh(bool force) {
  if (!isRootCanvas()) return;
  const UiEventSystem* events = UiEventSystem::find(world());
  const UiScreen screen = events ? events->screen() : UiScreen{};
  if (!events && !warnedNoScreen_) {
    warnedNoScreen_ = true;
    log::warning("Canvas '" + sceneObject().name() +
                 "': the world has no UiEventSystem, so the screen size is unknown and the canvas is empty");
  }
  const auto* scaler = getComponent<CanvasScaler>();
  const float width = static_cast<float>(screen.width);
  const float height = static_cast<float>(screen.height);
  const float scale = scaler ? scaler->scaleFor(width, height) : 1.0f;
  // applied_ lets the first call through whatever screen_ and scale_ start out as.
  if (!force && applied_ && screen == screen_ && scale == scale_) return;
  screen_ = screen;
  scale_ = scale;
  applied_ = true;

  Transform& t = transform();
  t.setLocalRotation(identityQuat());
  t.setLocalScale(Vec3(scale, scale, 1.0f));
  RectTransform& rt = rectTransform();
  rt.setAnchors(Vec2(0.0f), Vec2(0.0f));
  rt.setPivot(Vec2(0.5f));
  rt.setAnchoredPosition(Vec2(width, height) * 0.5f);
  // Dividing by the scale cancels the local scale set above: a 1920x1080 screen at scale 2 gives a
  // size of 960x540 units, which covers 1920x1080 pixels again.
  rt.setSizeDelta(Vec2(width, height) / scale);  // lays out the whole tree
}

std::vector<Canvas*> Canvas::activeCanvases(const World& world) {
  auto& all = enabledCanvases();
  // Drops references to canvases that are gone, since the loop below dereferences every entry.
  std::erase_if(all, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> found;
  for (const Ref<Canvas>& ref : all) {
    Canvas* c = ref.get();
    if (&c->world() == &world && c->isActiveAndEnabled() && c->isRootCanvas()) found.push_back(c);
  }
  std::stable_sort(found.begin(), found.end(), [](const Canvas* a, const Canvas* b) {
    // Equal sort orders fall back to the instance id, so the result doesn't depend on the order in
    // which canvases were enabled.
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->instanceId() < b->instanceId();
  });
  return found;
}

void Canvas::onCreate() { ensureRectTransform(sceneObject()); }

void Canvas::onEnable() {
  auto& all = enabledCanvases();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.emplace_back(this);
  refresh(true);
}

void Canvas::onDisable() {
  auto& all = enabledCanvases();
  std::erase_if(all, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

}  // namespace engine::ui
