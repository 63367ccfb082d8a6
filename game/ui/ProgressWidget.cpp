/*
 * Takes a new progress value, keeps it in range and hands the redraw to the derived widget through
 * UpdateProgressBar. The helpers below serve that widget: findParts has to run before initParts
 * and writeLabel, because both skip a part whose reference is still null.
 */
#include "game/ui/ProgressWidget.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/ui/UnitsFormat.hpp"
#include "game/vorlan/utilities/TransformDeepChildExtension.hpp"

void ProgressWidget::setFillValue(float value) {
  // Out-of-range input is pulled to the nearest end, so 1.3 is stored as 1 and -0.2 as 0.
  m_fFillValue = std::clamp(value, 0.0f, 1.0f);
  UpdateProgressBar();
}

void ProgressWidget::findParts(const char* kind) {
  const std::string owner = std::string(kind) + " '" + sceneObject().name() + "'";
  engine::Transform* fill = TransformDeepChildExtension::FindDeepChildBreadth(transform(), "FillBackground");
  m_iFillImage = fill ? fill->sceneObject().getComponent<engine::ui::Image>() : nullptr;
  if (!m_iFillImage) engine::log::error(owner + " has no image on a descendant named \"FillBackground\"");
  engine::Transform* units = TransformDeepChildExtension::FindDeepChildBreadth(transform(), "Units");
  m_txtUnits = units ? units->sceneObject().getComponent<engine::ui::Text>() : nullptr;
  if (!m_txtUnits) engine::log::error(owner + " has no text label on a descendant named \"Units\"");
}

void ProgressWidget::initParts() {
  if (engine::ui::Image* fill = m_iFillImage.get()) fill->setColor(mainColor);
  if (engine::ui::Text* label = m_txtUnits.get()) {
    label->setColor(unitsColor);
    label->sceneObject().setActive(displayUnits);
  }
}

void ProgressWidget::writeLabel() {
  if (engine::ui::Text* label = m_txtUnits.get()) label->setText(FormatProgressUnits(m_fFillValue, percentMode));
}

void ProgressWidget::complete() {
  if (m_bIsCompleted) return;
  // Set before the event is raised, so a listener that ends up here again returns at once instead
  // of raising it twice.
  m_bIsCompleted = true;
  OnComplete.raise();
}
