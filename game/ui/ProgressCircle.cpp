/*
 * Draws a fill amount on an image and reports progress from what was drawn last. UpdateProgressBar
 * compares the shown amount with 1 before it draws, so completion trails the full circle by one
 * update.
 */
#include "game/ui/ProgressCircle.hpp"

#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

void ProgressCircle::onCreate() { findParts("ProgressCircle"); }

void ProgressCircle::onStart() { InitProgressBar(); }

void ProgressCircle::InitProgressBar() {
  initParts();
  if (engine::ui::Image* fill = m_iFillImage.get()) fill->setFillAmount(0.0f);
  // Both shown amounts must be 0 before the update below; a circle still full would take the
  // completion path.
  shownWithoutImage_ = 0.0f;
  m_fFillValue = 0.0f;
  UpdateProgressBar();
  m_bIsCompleted = false;
}

float ProgressCircle::shownAmount() const {
  const engine::ui::Image* fill = m_iFillImage.get();
  return fill ? fill->fillAmount() : shownWithoutImage_;
}

void ProgressCircle::UpdateProgressBar() {
  // Read before drawing, so it belongs to the previous update. Values 0.5, 1, 1 draw a half, draw
  // the full circle, then complete.
  const float shown = shownAmount();
  if (shown < 1.0f) {
    draw();
    OnUpdate.raise();
    return;
  }
  // Full: this update is the completion, unless that was reported already.
  const bool completing = !m_bIsCompleted;
  complete();
  if (m_fFillValue < shown) {
    draw();
    if (!completing) OnUpdate.raise();
  }
}

void ProgressCircle::draw() {
  if (engine::ui::Image* fill = m_iFillImage.get()) fill->setFillAmount(m_fFillValue);
  shownWithoutImage_ = m_fFillValue;
  writeLabel();
}

void game::detail::registerProgressCircleTypes(engine::TypeRegistry& registry) {
  engine::registerType<ProgressCircle>(registry, "ProgressCircle", [](auto& t) { ProgressWidget::describe(t); });
}
