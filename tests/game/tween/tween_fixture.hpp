#pragma once
// A fresh world per test with a steady frame time, one frame already run (so the frame time that a call made
// between frames sees is the steady one), and helpers that note what an operation did on which frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "support/registered_types.hpp"

namespace tweentest {

// 1/64 s adds up exactly in single precision; 1/60 s does not (see the step-count tables).
inline constexpr float kExactFrame = 1.0f / 64.0f;
inline constexpr float kFrame60 = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 public:
  explicit TweenTest(float frameTime = kExactFrame) : world(settingsFor(frameTime)), frameTime_(frameTime) {
    tests::registerAllTypes();
    world.createEmptyScene("Test");
    world.tick(frameTime_);
  }

  static engine::WorldSettings settingsFor(float frameTime) {
    engine::WorldSettings settings;
    settings.firstFrameTime = frameTime;
    return settings;
  }

  void runFrames(int n = 1) {
    for (int i = 0; i < n; ++i) world.tick(frameTime_);
  }
  std::uint64_t frame() const { return world.frameCount(); }

  engine::Transform& spawn(const std::string& name, const engine::Vec3& position = engine::Vec3(0.0f)) {
    engine::SceneObject& object = world.createObject(name);
    object.transform().setPosition(position);
    return object.transform();
  }

  // An ease that notes each step (the frame it ran in and the raw progress) and passes the progress on.
  struct Step {
    std::uint64_t frame;
    float t;
  };
  std::function<float(float)> recordingEase(std::function<float(float)> inner = nullptr) {
    return [this, inner](float t) {
      steps.push_back({world.frameCount(), t});
      return inner ? inner(t) : t;
    };
  }
  // A callback that notes the frame it ran in.
  std::function<void()> recordCompletion() {
    return [this] { completions.push_back(world.frameCount()); };
  }

  engine::World world;
  std::vector<Step> steps;
  std::vector<std::uint64_t> completions;

 private:
  float frameTime_;
};

class TweenTest60 : public TweenTest {
 public:
  TweenTest60() : TweenTest(kFrame60) {}
};

}  // namespace tweentest
