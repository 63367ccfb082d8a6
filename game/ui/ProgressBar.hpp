#pragma once
// ProgressBar: a horizontal bar on a slider widget with an optional value label, filling from 0 to 1 (or, in
// reverse mode, emptying from 1 to 0). Each update before the end moves the slider, writes the label and calls
// OnUpdate; the update that reaches the end calls OnComplete once instead, so the slider and the label keep the
// values of the last update before it. Only the set-up on creation clears the completion.
#include "engine/scene/object.hpp"
#include "engine/ui/slider.hpp"
#include "game/ui/ProgressWidget.hpp"

class ProgressBar : public ProgressWidget {
 public:
  bool isReverse = false;
  engine::Ref<engine::ui::Slider> m_slider;  // on the same object

  // Finds the slider and the parts, then InitProgressBar.
  void onCreate() override;
  // Colours, label shown after displayUnits, the start value (1 in reverse mode, else 0), a first update, and the
  // completion cleared.
  void InitProgressBar();
  void UpdateProgressBar() override;
};
