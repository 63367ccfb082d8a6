#pragma once
// ButtonTapSounds: gives every button of the scene (inactive ones too) the tap sound, eSounds::ButtonTap through
// FeedbackCues, so the sound switch governs it. It adds one run-time click listener per button before the first
// frame; buttons cloned later, and buttons whose run-time listeners are all removed (TogVib does so when disabled),
// stay silent.
#include "engine/scene/component.hpp"

class ButtonTapSounds : public engine::Component {
 public:
  void onStart() override;
};
