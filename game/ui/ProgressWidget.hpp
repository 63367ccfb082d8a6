#pragma once
// What ProgressBar and ProgressCircle share: the fill image on the descendant named "FillBackground", the value
// label on the descendant named "Units", their colours, the value in 0..1 and the completion reported once.
// A missing part is reported with the object's name; the widget then draws what it has.
#include <string>

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class ProgressWidget : public engine::Component {
 public:
  // After each update that is not the completion.
  engine::Event<> OnUpdate;
  // Once, when the widget completes.
  engine::Event<> OnComplete;
  engine::Color mainColor = engine::Color::white();  // the fill image's colour
  bool displayUnits = true;                          // show the value label
  bool percentMode = true;                           // "26%" rather than "0.26"
  engine::Color unitsColor = engine::Color::white();

  engine::Ref<engine::ui::Image> m_iFillImage;
  engine::Ref<engine::ui::Text> m_txtUnits;
  bool m_bIsCompleted = false;
  float m_fFillValue = 0.0f;

  float fillValue() const { return m_fFillValue; }
  // Clamps to [0, 1], stores and redraws (UpdateProgressBar).
  void setFillValue(float value);
  virtual void UpdateProgressBar() = 0;

  template <class Fields>
  static void describe(Fields& t) {
    t.field("mainColor", &ProgressWidget::mainColor);
    t.field("displayUnits", &ProgressWidget::displayUnits);
    t.field("percentMode", &ProgressWidget::percentMode);
    t.field("unitsColor", &ProgressWidget::unitsColor);
  }

 protected:
  // Finds the fill image and the label; `kind` names the widget in the messages.
  void findParts(const char* kind);
  // Colours the parts and shows or hides the label.
  void initParts();
  void writeLabel();
  // Marks the completion and calls OnComplete, the first time only.
  void complete();
};
