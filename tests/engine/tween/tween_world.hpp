#pragma once
// A fresh world with an empty scene and a steady frame time of 1/64 s (exact in single precision), one frame
// already run.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace tweentest {

inline constexpr float kFrame = 1.0f / 64.0f;

class TweenWorld : public ::testing::Test {
 public:
  TweenWorld() : world(settings()) {
    world.createEmptyScene("Test");
    world.tick(kFrame);
  }
  static engine::WorldSettings settings() {
    engine::WorldSettings s;
    s.firstFrameTime = kFrame;
    return s;
  }
  void runFrames(int n = 1) {
    for (int i = 0; i < n; ++i) world.tick(kFrame);
  }
  engine::Transform& spawn(const char* name, const engine::Vec3& position = engine::Vec3(0.0f)) {
    engine::SceneObject& object = world.createObject(name);
    object.transform().setPosition(position);
    return object.transform();
  }

  engine::World world;
};

}  // namespace tweentest
