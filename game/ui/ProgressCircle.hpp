#pragma once
// ProgressCircle: the progress bar's behaviour on a radial image fill, without reverse mode. Its end test looks at
// the fill amount the image shows rather than at the new value, so the update that reaches 1 still draws the
// full circle, and the completion is reported on the update after it.
//
// A value set below what a full circle shows is drawn as well, so a circle set back to 0 (the demo restarts it)
// reports its completion on that update and empties again, instead of staying full for good. The completion is
// still reported only once; later set-backs are ordinary updates.
#include "game/ui/ProgressWidget.hpp"

class ProgressCircle : public ProgressWidget {
 public:
  // Finds the parts.
  void onCreate() override;
  // InitProgressBar.
  void onStart() override;
  // Colours, label shown after displayUnits, fill amount and value 0, a first update, the completion cleared.
  void InitProgressBar();
  void UpdateProgressBar() override;

 private:
  float shownAmount() const;
  void draw();
  float shownWithoutImage_ = 0.0f;  // stands in for the fill amount when the image is missing
};
