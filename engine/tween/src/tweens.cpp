/*
 * Forwards tween control and queries to the TweenRunner, looked up afresh on each call; without
 * one, every function returns false or 0.
 */
#include "engine/tween/tweens.hpp"

#include "engine/tween/tween_runner.hpp"

namespace engine::tween {

bool kill(TweenHandle handle, bool complete) {
  TweenRunner* runner = TweenRunner::existing();
  // The pointer is tested first, so a null runner is not dereferenced; false can therefore also
  // mean that no runner exists.
  return runner && runner->kill(handle, complete);
}

int killTweensOf(const Object& target, bool complete) {
  TweenRunner* runner = TweenRunner::existing();
  return runner ? runner->killTweensOf(target, complete) : 0;
}

bool play(TweenHandle handle) {
  TweenRunner* runner = TweenRunner::existing();
  return runner && runner->play(handle);
}

int playTweensOf(const Object& target) {
  TweenRunner* runner = TweenRunner::existing();
  return runner ? runner->playTweensOf(target) : 0;
}

bool pause(TweenHandle handle) {
  TweenRunner* runner = TweenRunner::existing();
  return runner && runner->pause(handle);
}

bool isActive(TweenHandle handle) {
  const TweenRunner* runner = TweenRunner::existing();
  return runner && runner->isActive(handle);
}

bool isPlaying(TweenHandle handle) {
  const TweenRunner* runner = TweenRunner::existing();
  return runner && runner->isPlaying(handle);
}

std::size_t activeTweenCount() {
  const TweenRunner* runner = TweenRunner::existing();
  // A result of 0 does not tell an idle runner from an absent one.
  return runner ? runner->activeCount() : 0;
}

}  // namespace engine::tween
