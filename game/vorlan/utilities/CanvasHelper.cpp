/*
 * Holds a process-wide list of helpers and a process-wide record of the last screen seen, and has
 * the first live helper compare that record with the present screen in onUpdate. Each kind of
 * difference goes to its own handler, which reads the screen again, updates the record, and then
 * raises an event or re-fits the helpers. onCreate has to run first, because it lists the helper,
 * finds the components the other methods use and takes the first record; onStart then does the
 * first fit.
 */
#include "game/vorlan/utilities/CanvasHelper.hpp"

#include <algorithm>

#include "engine/math/vector.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "game/type_registration.hpp"

namespace VorlanLibrary::Helpers {
namespace {

// The screen as the host last gave it to the UI; all zero before a UiEventSystem exists.
engine::ui::UiScreen currentScreen(const engine::World& world) {
  const engine::ui::UiEventSystem* events = engine::ui::UiEventSystem::find(world);
  return events ? events->screen() : engine::ui::UiScreen{};
}

engine::Vec2 sizeOf(const engine::ui::UiScreen& screen) {
  return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

// The pairs are widened with an equal z of 0 so that the Vec3 comparison decides on x and y alone.
bool nearlyEqual(const engine::Vec2& a, const engine::Vec2& b) {
  return engine::vector::approximately(engine::Vec3(a, 0.0f), engine::Vec3(b, 0.0f));
}

bool onPhone() {
  const std::string platform = engine::Application::platform();
  return platform == "android" || platform == "ios";
}

}  // namespace

std::vector<CanvasHelper*> CanvasHelper::liveHelpers() {
  std::vector<CanvasHelper*> live;
  for (const engine::Ref<CanvasHelper>& helper : helpers_) {
    if (CanvasHelper* h = helper.get()) live.push_back(h);
  }
  return live;
}

engine::Vec2 CanvasHelper::GetCanvasSize() {
  const std::vector<CanvasHelper*> live = liveHelpers();
  // Only the first live helper is asked: if its rectangle is gone the result is zero, even when a
  // later helper still has one.
  if (live.empty() || !live.front()->rectTransform_) return engine::Vec2(0.0f);
  return live.front()->rectTransform_->size();
}

engine::Vec2 CanvasHelper::GetSafeAreaSize() {
  for (CanvasHelper* helper : liveHelpers()) {
    if (engine::ui::RectTransform* safeArea = helper->safeAreaTransform_.get()) return safeArea->size();
  }
  return GetCanvasSize();
}

// A helper that is still alive drops out of watching and re-fitting after this, because only
// onCreate puts it in the list. Listeners of the two events stay subscribed.
void CanvasHelper::resetStatics() {
  helpers_.clear();
  isLandscape_ = false;
  screenChangeVarsInitialized_ = false;
  lastOrientation_ = engine::ScreenOrientation::Portrait;
  lastResolution_ = engine::Vec2(0.0f);
  lastSafeArea_ = engine::Vec2(0.0f);
}

void CanvasHelper::onCreate() {
  if (std::find(helpers_.begin(), helpers_.end(), this) == helpers_.end()) helpers_.emplace_back(this);
  engine::ui::Canvas* found = getComponent<engine::ui::Canvas>();
  canvas_ = found ? found : &sceneObject().addComponent<engine::ui::Canvas>();
  rectTransform_ = &engine::ui::ensureRectTransform(sceneObject());
  engine::Transform* child = transform().find("SafeArea");
  // Without the child, or without a RectTransform on it, the reference is null and applySafeArea
  // leaves this helper alone.
  safeAreaTransform_ = child ? child->sceneObject().getComponent<engine::ui::RectTransform>() : nullptr;
  // Later helpers must not take the record again, or a change since the last onUpdate would be
  // overwritten before the watching helper could notice it.
  if (!screenChangeVarsInitialized_) {
    const engine::ui::UiScreen screen = currentScreen(world());
    lastOrientation_ = engine::orientationOf(sizeOf(screen));
    lastResolution_ = sizeOf(screen);
    lastSafeArea_ = screen.safeArea.size();
    screenChangeVarsInitialized_ = true;
  }
}

void CanvasHelper::onStart() { applySafeArea(); }

void CanvasHelper::onUpdate() {
  const std::vector<CanvasHelper*> live = liveHelpers();
  if (live.empty() || live.front() != this) return;
  const engine::ui::UiScreen screen = currentScreen(world());
  // This test must precede the resolution test. When a phone turns from 1080x1920 to 1920x1080,
  // orientationChanged stores (1920, 1080), so the last test finds no difference and one event is
  // raised, not two.
  if (onPhone() && engine::orientationOf(sizeOf(screen)) != lastOrientation_) orientationChanged();
  if (!nearlyEqual(screen.safeArea.size(), lastSafeArea_)) safeAreaChanged();
  if (sizeOf(screen) != lastResolution_) resolutionChanged();
}

void CanvasHelper::onDestroy() {
  // Erasing keeps the order of the rest, so the watch passes to the next oldest helper. References
  // that are already dead go at the same time.
  std::erase_if(helpers_, [this](const engine::Ref<CanvasHelper>& h) { return !h || h.get() == this; });
}

void CanvasHelper::applySafeArea() {
  engine::ui::RectTransform* safeArea = safeAreaTransform_.get();
  const engine::ui::Canvas* canvas = canvas_.get();
  if (!safeArea || !canvas) return;
  const engine::ui::Rect pixels = canvas->pixelRect();
  if (pixels.width <= 0.0f || pixels.height <= 0.0f) return;  // no screen yet: nothing to fit to
  const engine::ui::Rect area = currentScreen(world()).safeArea;
  // For a 1000x2000 canvas and a safe area at (0, 100) sized 1000x1800, the anchors become (0,
  // 0.05) and (1, 0.95).
  safeArea->setAnchors(engine::Vec2(area.x / pixels.width, area.y / pixels.height),
                       engine::Vec2((area.x + area.width) / pixels.width, (area.y + area.height) / pixels.height));
}

void CanvasHelper::orientationChanged() {
  const engine::ui::UiScreen screen = currentScreen(world());
  lastOrientation_ = engine::orientationOf(sizeOf(screen));
  lastResolution_ = sizeOf(screen);
  // Set before the event is raised, so that listeners calling isLandscape() get the new value.
  isLandscape_ = lastOrientation_ == engine::ScreenOrientation::Landscape;
  onOrientationChange.raise();
}

void CanvasHelper::safeAreaChanged() {
  const engine::Vec2 size = currentScreen(world()).safeArea.size();
  if (nearlyEqual(size, lastSafeArea_)) return;
  lastSafeArea_ = size;
  for (CanvasHelper* helper : liveHelpers()) helper->applySafeArea();
}

void CanvasHelper::resolutionChanged() {
  const engine::Vec2 size = sizeOf(currentScreen(world()));
  if (size == lastResolution_) return;
  lastResolution_ = size;
  // A square screen counts as not landscape, since the width must be strictly greater.
  isLandscape_ = size.x > size.y;
  onResolutionChange.raise();
}

}  // namespace VorlanLibrary::Helpers

void game::detail::registerCanvasHelperTypes(engine::TypeRegistry& registry) {
  engine::registerType<VorlanLibrary::Helpers::CanvasHelper>(registry, "VorlanLibrary.Helpers.CanvasHelper");
}
