#pragma once
// RunnerPathLimiter: before its first frame, writes its own position in the local space of its path object to the
// log (information); it does nothing else. Without a path it logs an error instead.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"

class RunnerPathLimiter : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> path;
  void onStart() override;
};
