/*
 * Moves a slider to m_fFillValue and tells listeners how far it has come. Creation finds the parts
 * and resets the bar, and every later update passes through UpdateProgressBar, which either draws
 * or completes.
 */
#include "game/ui/ProgressBar.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/type_registration.hpp"

void ProgressBar::onCreate() {
  m_slider = sceneObject().getComponent<engine::ui::Slider>();
  if (!m_slider) engine::log::error("ProgressBar '" + sceneObject().name() + "' has no slider on its object");
  findParts("ProgressBar");
  InitProgressBar();
}

void ProgressBar::InitProgressBar() {
  initParts();
  m_fFillValue = isReverse ? 1.0f : 0.0f;
  if (engine::ui::Slider* slider = m_slider.get()) slider->setValue(m_fFillValue);
  // The start value is never the end value (0 < 1, or 1 > 0 in reverse), so this call draws and
  // raises OnUpdate.
  UpdateProgressBar();
  m_bIsCompleted = false;
}

void ProgressBar::UpdateProgressBar() {
  // Going forward, 0.4 is drawn; a following 1.0 only completes, and the slider stays at 0.4.
  const bool running = isReverse ? m_fFillValue > 0.0f : m_fFillValue < 1.0f;
  if (!running) {
    complete();
    return;
  }
  if (engine::ui::Slider* slider = m_slider.get()) slider->setValue(m_fFillValue);
  writeLabel();
  OnUpdate.raise();
}

void game::detail::registerProgressBarTypes(engine::TypeRegistry& registry) {
  engine::registerType<ProgressBar>(registry, "ProgressBar", [](auto& t) {
    ProgressWidget::describe(t);
    t.field("isReverse", &ProgressBar::isReverse);
  });
}
