/*
 * Moves a transform along a curve by handing the runner a tween with two hooks that share one heap
 * state. The start hook builds the path from where the transform then stands, and the apply hook
 * places the transform on it.
 */
#include "engine/tween/path_move.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "engine/tween/path_start.hpp"

namespace engine::tween {

namespace {

struct PathMove {
  Ref<Transform> target;
  std::vector<Vec3> wayPoints;
  bool closed = false;
  bool local = false;
  int resolution = CatmullRomPath::kDefaultResolution;
  std::optional<CatmullRomPath> path;
};

}  // namespace

TweenHandle pathMove(Transform& target, std::vector<Vec3> wayPoints, float duration, PathOptions options) {
  // Shared because std::function copies its callable: both hooks must see the same path whichever
  // copy runs.
  auto move = std::make_shared<PathMove>();
  move->target = &target;
  move->wayPoints = std::move(wayPoints);
  move->closed = options.closed;
  move->local = options.local;
  move->resolution = options.resolution;

  TweenDefinition definition;
  definition.target = Ref<Object>(&target);
  definition.duration = duration;
  definition.delay = options.delay;
  definition.ease = std::move(options.ease);
  definition.loops = options.loops;
  definition.loopType = options.loopType;
  definition.autoPlay = options.autoPlay;
  definition.autoKill = options.autoKill;
  definition.onComplete = std::move(options.onComplete);
  definition.onKill = std::move(options.onKill);
  definition.start = [move] {
    Transform* t = move->target.get();
    if (!t) return;
    const Vec3 start = move->local ? t->localPosition() : t->position();
    // Built here, not in pathMove, so movement during the delay counts. Moving the way points out
    // is fine because the runner runs start once.
    move->path.emplace(prependStartIfNeeded(start, std::move(move->wayPoints)), move->closed, move->resolution);
  };
  definition.apply = [move](float eased) {
    Transform* t = move->target.get();
    // The path stays empty if the target was already gone at the start.
    if (!t || !move->path) return;
    const Vec3 point = move->path->positionAtEasedFraction(eased);
    if (move->local) {
      t->setLocalPosition(point);
    } else {
      t->setPosition(point);
    }
  };
  return TweenRunner::instance().add(std::move(definition));
}

}  // namespace engine::tween
