#pragma once
// PowerAttackScript: the power bar on screen, on the object tagged "CharacterBody". Each IncreasePower() adds one
// unit; the bar's fill amount is the units gathered over `bossPower` (the image clamps it to [0, 1]). The loot
// counters add one unit per weapon gathered, and the boss fight sets `bossPower` before the first frame to the
// weapons this level's boss needs, so a full bar reads "ready for the boss".
//
// `firstKillHint` (optional) is a line under the bar that says what fills it: shown on the first level until its
// first kill, hidden on every other level.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine::ui {
class Image;
}

class PowerAttackScript : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> powerBar;
  // The units that fill the bar completely; authored.
  float bossPower = 10.0f;
  // Units gathered so far.
  float playerPower = 0.0f;
  engine::Ref<engine::SceneObject> firstKillHint;

  void onStart() override;
  void IncreasePower();
};
