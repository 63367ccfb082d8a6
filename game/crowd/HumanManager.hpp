#pragma once
// HumanManager: fills the town with humans when it is created, so they exist before any component's first frame
// (the creature's attack collects the objects tagged "Human" before its own).
//
// On creation: `maxHumanType` = the stored "HumanType" (stored as 1 when missing); then `maxHumanInScene` humans,
// place i of type 0 when i is even and a random type in [0, maxHumanType) when odd, each cloned from
// `humanType[type]` at a random point of the navigation mesh within `radius` of the manager, with no rotation,
// under `humanParent`, and given its `humanTypeNumber` right after the clone.
//
// Spawn points: a point drawn inside the ball of `radius` around the manager, moved to the nearest point of the
// mesh within `radius`; a miss draws again, at most kMaxSpawnDraws times per human. When one human exhausts its
// draws the mesh is taken to be out of reach: an error is logged and no further humans are spawned (a human
// placed off the mesh could only wander towards the query's miss value, at infinity).
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class HumanManager : public engine::Component {
 public:
  static constexpr int kMaxSpawnDraws = 64;

  engine::Ref<engine::Transform> humanParent;
  // One template per type, index = type number; each needs a HumanScript (see HumanScript.hpp).
  std::vector<engine::Ref<engine::SceneObject>> humanType;
  // Types that may spawn: 0 to maxHumanType - 1. Overwritten on creation from "HumanType".
  int maxHumanType = 1;
  int maxHumanInScene = 0;
  // Spawn area radius around the manager, and the search radius on the navigation mesh. [m]
  float radius = 10.0f;

  void onCreate() override;

  // How many humans the last spawn placed (maxHumanInScene unless the mesh was out of reach).
  int spawnedCount() const { return spawned_; }

 private:
  // A point of the mesh near the manager, or false once kMaxSpawnDraws draws all missed.
  bool findSpawnPoint(engine::Vec3& point) const;

  int spawned_ = 0;
};
