#pragma once
// LegsManager: decides, before the first frame, how many of the creature's legs are in use.
//
// Before the first frame it collects every object tagged "Leg" (in tag-search order, that is creation order),
// scatters the "LegPoint" objects on the circle of area `desiredArea` around the world origin, hides every leg
// (line widths 0) and calls SetUpLegs(0).
//
// SetUpLegs(added) adds to `activatedLegsNumber` and, when the total n satisfies 1 <= n < (legs found - 1),
// puts the first n legs in use: each is activated, drawn with width kFootWidth at the foot and kRootWidth at the
// root, marked `isActive`, and its grandchild (first child of its first child) is moved onto the leg's world
// position. The bound is one less than the number of legs: with 12 legs at most 10 can be used, and with 11
// legs and n = 10 none is. A total out of bounds changes nothing (the legs stay hidden).
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/core/Singleton.hpp"

class LegsManager : public Singleton<LegsManager> {
 public:
  static constexpr float kFootWidth = 0.18f;
  static constexpr float kRootWidth = 0.5f;

  // ---- Authored ----
  // Area of the circle the "LegPoint" objects are placed on, square world units.
  float desiredArea = 12.566371f;  // a circle of radius 2
  // How many legs are in use once set up.
  int activatedLegsNumber = 10;

  // ---- State ----
  std::vector<engine::Ref<engine::SceneObject>> allLegsObj;
  std::vector<engine::Ref<engine::SceneObject>> legPoints;

  // Adds legsNumb to activatedLegsNumber and puts that many legs in use (see above).
  void SetUpLegs(int legsNumb);

  void onStart() override;

 private:
  void placeLegPoints();
};
