#pragma once
// Path move: a tween that carries a transform along a Catmull-Rom curve through way points, at constant speed
// along the curve (see catmull_rom_path.hpp).
//
//   TweenHandle h = tween::pathMove(transform, {{0, 0, 5}, {5, 0, 5}}, 2.0f, {.closed = true});
//
// The target's position is not read at the call: at the tween's first update (the frame after the call, after
// any delay) it is put in front of the way points unless it already is the first one, and the curve is built
// then. Each update writes the point at the share ease(elapsed / duration) of the path's length; the last update
// writes exactly the last way point (the start again for a closed path). No turning along the path.
#include <functional>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/transform.hpp"
#include "engine/tween/catmull_rom_path.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/tween/tween_runner.hpp"

namespace engine::tween {

struct PathOptions {
  int resolution = CatmullRomPath::kDefaultResolution;  // length samples per way point; below 1 becomes 1
  bool closed = false;                                  // comes back to the start
  bool local = false;  // move the local position (parent space) instead of the world position
  float delay = 0.0f;  // game seconds
  std::function<float(float)> ease = easeOutQuad;
  int loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;
  bool autoKill = true;
  std::function<void()> onComplete;
  std::function<void()> onKill;
};

// duration in seconds of game time. The target is the transform: killTweensOf(transform) or of its scene object
// kills the move, and destroying it ends the move at the next update.
TweenHandle pathMove(Transform& target, std::vector<Vec3> wayPoints, float duration, PathOptions options = {});

}  // namespace engine::tween
