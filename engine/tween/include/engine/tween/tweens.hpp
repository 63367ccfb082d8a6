#pragma once
// Controlling tweens of the current world by handle or by target. None of these makes a runner when the world
// has none (then nothing is active and nothing is done).
#include "engine/scene/object.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine::tween {

// Stops the tween where it is: no jump to the end, no onComplete; onKill runs. With complete = true it jumps to
// the end first and runs onComplete. False when the handle names no live tween.
bool kill(TweenHandle handle, bool complete = false);
// Every tween whose target or id is `target` (for a scene object, also its components' tweens). Returns how many.
int killTweensOf(const Object& target, bool complete = false);
bool play(TweenHandle handle);
int playTweensOf(const Object& target);
bool pause(TweenHandle handle);
bool isActive(TweenHandle handle);
bool isPlaying(TweenHandle handle);
// Live tweens of the current world.
std::size_t activeTweenCount();

}  // namespace engine::tween
