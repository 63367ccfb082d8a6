#pragma once
// Calling back later: Invoke starts a routine on `me` that waits `time` seconds of game time (at least until the
// next frame, even for 0) and then calls theDelegate. The routine belongs to `me` and stops with it.
#include <functional>

#include "engine/scene/component.hpp"
#include "engine/scene/routine.hpp"

class ComponentExtensions {
 public:
  ComponentExtensions() = delete;

  static void Invoke(engine::Component& me, std::function<void()> theDelegate, float time = 0.0f);
  static engine::Routine ExecuteAfterTime(std::function<void()> theDelegate, float time);
};
