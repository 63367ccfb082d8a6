#pragma once
// The autoplay driver: plays through the same pointer input a finger uses. Each frame it holds the pointer and
// drags from the screen centre towards the nearest human the creature can kill (or, with none in sight, along a
// loop round the edges of the town). Deterministic for a given seed and frame time.
#include <cstdint>
#include <string>

#include "engine/math/types.hpp"

namespace engine {
class World;
}

namespace app {

class InputService;

struct AutoplayProgress {
  std::uint64_t frame = 0;
  int kills = 0;
  float money = 0.0f;
  float power = 0.0f;
};

class AutoplayDriver {
 public:
  AutoplayDriver(InputService& input, int screenWidth, int screenHeight);
  // Between the input frame's start and the world's tick.
  void beforeTick(engine::World& world);
  // After the tick: progress lines every `reportEvery` frames.
  void afterTick(engine::World& world, std::uint64_t frame, std::uint64_t reportEvery);
  AutoplayProgress progress() const { return progress_; }
  std::string summary() const;

 private:
  bool findTarget(engine::World& world, engine::Vec3& direction);
  InputService& input_;
  engine::Vec2 centre_;
  float dragRadius_;
  bool pressed_ = false;
  int waypoint_ = 0;
  AutoplayProgress progress_;
};

}  // namespace app
