#pragma once
// The tween runner: advances every tween of a world once per frame, in the per-frame hook phase, by the scaled
// frame time. One runner per world lives on a hidden scene object kept alive across scene loads, made by the
// first call that needs it; most code uses the free functions of tweens.hpp and path_move.hpp instead.
//
// A tween's life:
// - created playing (autoPlay) or paused; its first update comes in the runner's update of a later frame than
//   the one that made it, never inside the call. The delay (game seconds) runs first; then `start` runs once,
//   then `apply` is given the eased fraction every update.
// - each loop lasts `duration`; loops = -1 repeats for ever; Yoyo plays every other loop backwards.
// - after the last loop `apply` gets the end fraction exactly, onComplete runs, and with autoKill (default) the
//   tween is killed; without it, it stays, complete and paused, until killed.
// - killing never completes unless asked: no jump, no onComplete; onKill runs in every case. With complete =
//   true the tween first jumps to its end (starting it if it had not started) and runs onComplete.
// - destroyed-target protection: a tween whose target (or id, when set) is destroyed is killed at its next
//   update instead of touching it (onKill runs, onComplete does not).
// Callbacks may create and kill tweens, their own included.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/slot_table.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine::tween {

enum class LoopType { Restart, Yoyo };

// What one tween does. The defaults are those of every tween: ease-out quad, one loop, no delay, plays at once,
// killed on completion.
struct TweenDefinition {
  Ref<Object> target;     // what the tween animates: the key for killTweensOf, and watched for destruction
  Ref<Object> id;         // an optional second key (authored tweens use their scene object)
  float duration = 1.0f;  // seconds per loop; 0 or less finishes a loop in one update
  float delay = 0.0f;     // game seconds before the start
  std::function<float(float)> ease = easeOutQuad;  // empty means the default
  int loops = 1;                                   // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;
  bool autoKill = true;
  std::function<void()> start;             // once, at the first update after the delay (read start values here)
  std::function<void(float eased)> apply;  // writes the value for the eased fraction of the current loop
  std::function<void()> onComplete;
  std::function<void()> onKill;
};

class TweenRunner : public Component {
 public:
  static constexpr const char* kObjectName = "[Tween Runner]";

  // The runner of the current world, made first if there is none.
  static TweenRunner& instance();
  // The runner of the current world, or null: queries and kills need not create one.
  static TweenRunner* existing();

  TweenHandle add(TweenDefinition definition);
  // False when the handle names no live tween.
  bool kill(TweenHandle handle, bool complete = false);
  // Kills every tween whose target or id is `object`, and for a scene object also those whose target is one of
  // its components (its transform). Returns how many.
  int killTweensOf(const Object& object, bool complete = false);
  bool play(TweenHandle handle);
  // Plays every paused, unfinished tween whose target or id is `object` (or one of its components). Returns how many.
  int playTweensOf(const Object& object);
  bool pause(TweenHandle handle);
  // Alive: neither killed nor finished-and-killed (a complete tween without autoKill is still active).
  bool isActive(TweenHandle handle) const;
  bool isPlaying(TweenHandle handle) const;
  bool isComplete(TweenHandle handle) const;
  std::size_t activeCount() const { return static_cast<std::size_t>(tweens_.size()); }

  // Keeps the runner out of hierarchy listings: it is plumbing.
  bool hideInHierarchy = true;

  void onUpdate() override;
  // Tweens die with their runner, without callbacks (the world is going away).
  void onDestroy() override;

 private:
  struct Tween;

  Tween* find(TweenHandle handle) const;
  void update(std::size_t index, float frameTime);
  void finish(std::size_t index, const std::shared_ptr<Tween>& tween);
  void killAt(std::size_t index, bool complete);
  bool matches(const Tween& tween, const Object& object) const;

  SlotTable<std::shared_ptr<Tween>, TweenTag, std::uint64_t, Generations::ProcessWide> tweens_;
};

}  // namespace engine::tween
