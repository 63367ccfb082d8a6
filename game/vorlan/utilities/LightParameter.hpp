#pragma once
// LightParameter: cycles a light's colour, intensity and range through authored lists, one transition of
// timeColor (timeIntensity, timeRange) seconds per pair of neighbouring entries, starting again from the first entry
// after the last.
//
// Each channel holds the two ends A and B of its current transition and a countdown from its time to 0; every frame
// the light shows B + k (A - B) with k = countdown / time clamped to [0, 1], so a transition starts at A and ends at
// B. When the countdown is no longer above 0 the channel moves on (A = B, B = the next entry) and restarts it. A
// transition time of 0 (or less) shows B at once instead of dividing by zero.
//
// Start checks, before the first frame, per channel whose flag is set: with selectedIsFirst the light's own value is
// put in front of the list (an empty list is an error); without it the list needs two entries. A failed check logs
// "Lampe (NAME) : ..." and switches that channel off for good; the other channels run normally. The Light is a
// required companion that was not tested for; here, without a Light on the object, the error "Lampe (NAME) : no
// Light on the object; nothing is cycled" is logged and every channel is switched off, instead of failing on the
// first frame.
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class Light;
}

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Tools::Lights {  // NOLINT(readability-identifier-naming)

class LightParameter : public engine::Component {
 public:
  // The light's own current values are the first entry of each list.
  bool selectedIsFirst = false;

  // Color
  bool modifyColor = false;
  std::vector<engine::Color> colors;
  float timeColor = 1.0f;  // seconds per transition
  // Intensity
  bool modifyIntensity = false;
  std::vector<float> intensities;
  float timeIntensity = 1.0f;
  // Range
  bool modifyRange = false;
  std::vector<float> ranges;
  float timeRange = 1.0f;

  // Move to the next transition of their list.
  void SetColor();
  void SetIntensity();
  void SetRange();

  void onStart() override;
  void onUpdate() override;

  // Run-time state, readable for tests and tools.
  float countTimeColor = 0.0f;
  float countTimeIntensity = 0.0f;
  float countTimeRange = 0.0f;
  engine::Color colorA, colorB;
  float intensityA = 0.0f, intensityB = 0.0f;
  float rangeA = 0.0f, rangeB = 0.0f;
  int colorIndex = 0;
  int intensityIndex = 0;
  int rangeIndex = 0;
  engine::Ref<engine::Light> lightComponent;

 private:
  // The start check of one channel: false (after logging) when its list is too short.
  bool checkList(std::size_t count, const char* one, const char* none);
};

}  // namespace VorlanLibrary::Tools::Lights
