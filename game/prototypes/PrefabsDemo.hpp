#pragma once
// PrefabsDemo: drives the progress widgets of the demo scene. Every frame the bar and the circle each gain 0.001
// (clamped to 1) and start again at 0 once they reach 1; the left and right arrow keys step the dots back and
// forth. In single precision the sum of 0.001 steps stays just below 1 after 1000 frames, so each pass takes 1001
// frames, not the 1000 an exact sum would take; the single-precision step is kept as it is.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "game/ui/ProgressBar.hpp"
#include "game/ui/ProgressCircle.hpp"
#include "game/ui/ProgressDots.hpp"

class PrefabsDemo : public engine::Component {
 public:
  static constexpr float kStep = 0.001f;

  engine::Ref<ProgressBar> progressBar;
  engine::Ref<ProgressCircle> progressCircle;
  engine::Ref<ProgressDots> progressDots;

  void onUpdate() override;
};
