#pragma once
// MoveOnPathScript: a way-point follower. Before the first frame it finds the scene object named "Path", takes its
// EditorPathScript and jumps to way point CurrentWayPointID. Every frame while isStart is set: move towards the
// current way point w by at most speed x frame time, turn by a spherical blend (factor frame time x rotationSpeed)
// towards looking from the new position at w, and aim at the next way point (after the last, at 0) once the
// position before the move was within reachDistance of w.
//
// A follower standing exactly on w has nothing to look along: it keeps its rotation. A missing "Path" object, path
// script or way-point list is a logged error (once), and the follower stays put; so does a destroyed way point.
// A way-point number outside the list (authored, or set later) aims at way point 0 instead, with a warning the
// first time.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/prototypes/EditorPathScript.hpp"

class MoveOnPathScript : public engine::Component {
 public:
  engine::Ref<EditorPathScript> PathToFollow;
  int CurrentWayPointID = 0;
  float speed = 5.0f;          // [m/s]
  float reachDistance = 1.0f;  // [m]
  float rotationSpeed = 5.0f;
  bool isStart = false;
  engine::Ref<engine::SceneObject> Path;

  // Does nothing: isStart comes from the scene data.
  void StartGame() {}

  void onStart() override;
  void onUpdate() override;

 private:
  // The way point aimed at, or nullptr (reported once) when the path is unusable.
  engine::Transform* currentWayPoint();
  void reportOnce(const std::string& why);
  bool reported_ = false;
  bool reportedRange_ = false;
};
