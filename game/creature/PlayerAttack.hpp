#pragma once
// PlayerAttack: the creature's own hunt. A never-ending routine scans the humans around the body in passes and
// sends free legs to kill the ones weak enough; every kill raises the alien power.
//
// One pass:
//   1. humans in range: the entries of `allHumans`, in order, closer than kReach (strictly) to the body and not
//      already under attack;
//   2. pause = (humans in range / 4) whole seconds, taken now: 0 s for 0 to 3, 1 s for 4 to 7, and so on;
//   3. free legs: the "LegPos" markers of `allLegs`, in order, whose leg is in use and not striking;
//   4. once the creature is started and someone is in range, place i = 0, 1, ...: a human that has walked out of
//      reach since step 1 costs one frame; otherwise, if its level is below the power and free leg i exists,
//      leg i strikes it to kill and the power rises at once; each place reached in reach costs kPlaceWait;
//   5. wait the pause (0 s waits one frame) and begin the next pass.
// Human i pairs with free leg i only: a human too strong for the power leaves its leg idle for the pass, and
// humans beyond the number of free legs wait for a later pass. The lists are taken once per pass, the power is
// read at each place, so a kill early in a pass can make a later human of the same pass killable.
//
// The power starts at kStartPower and rises by kPowerStep per kill, summed in single precision; the test
// "level < power" is strict. With those sums level 1 becomes killable after the 6th kill (1.1), level 2 after
// the 13th (2.15; after 12 kills the sum is just under 2) and level 3 after the 19th (3.05).
//
// The leg of a marker is the CharacterLegsScript on the marker's grandparent. Strikes run on this component, so
// they stop when the body's scene object is deactivated.
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "engine/scene/scene_object.hpp"

class CharacterLegsScript;
class PlayerController;

class PlayerAttack : public engine::Component {
 public:
  static constexpr float kReach = 6.5f;  // world units, strict
  static constexpr float kStartPower = 0.2f;
  static constexpr float kPowerStep = 0.15f;
  static constexpr float kPlaceWait = 0.25f;  // seconds per place of a pass
  static constexpr int kHumansPerPauseSecond = 4;

  // ---- State ----
  std::vector<engine::Ref<engine::SceneObject>> humans;     // every "Human" before the first frame
  std::vector<engine::Ref<engine::SceneObject>> allHumans;  // still to hunt; killing strikes remove theirs
  std::vector<engine::Ref<engine::SceneObject>> allLegs;    // every "LegPos" marker, on creation
  engine::Ref<PlayerController> playerCont;                 // the scene's, on creation
  float alienPower = kStartPower;

  // Raises the power by kPowerStep, then tells every human still hunted (allHumans, in order) the new power.
  void AddAlienPower();

  // The leg a "LegPos" marker stands for (on its grandparent), or nullptr.
  static CharacterLegsScript* legOf(const engine::SceneObject& marker);
  // The pause after a pass with this many humans in range, seconds.
  static float pauseFor(int humansInRange) { return static_cast<float>(humansInRange / kHumansPerPauseSecond); }

  void onCreate() override;
  void onStart() override;

 private:
  engine::Routine attackRoutine();
  bool inReach(const engine::SceneObject& human) const;
};
