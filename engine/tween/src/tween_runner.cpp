/*
 * Owns the tweens of one world and advances them once per update. A tween waits out its delay,
 * runs its start hook once, applies eased values loop by loop, then gets its exact end value and
 * finishes. Callers hold handles, which stop resolving once a tween is killed. The hooks may kill
 * or add tweens while they run, so the code holds a shared pointer to the tween across them and
 * checks its killed flag afterwards.
 */
#include "engine/tween/tween_runner.hpp"

#include <algorithm>
#include <utility>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/world.hpp"

namespace engine::tween {

namespace {

Ref<TweenRunner>& currentRunner() {
  static Ref<TweenRunner> runner;
  return runner;
}

// Tells a reference that was set and has died from one never set; a tween without a target or id
// must not be killed for it.
bool gone(const Ref<Object>& ref) { return ref.wasAssigned() && !ref.alive(); }

}  // namespace

struct TweenRunner::Tween {
  TweenDefinition definition;
  // Slot number, kept so that a loop over the tweens can get back to a handle.
  std::uint32_t index = 0;
  std::uint64_t createdFrame = 0;
  float delayLeft = 0.0f;
  float elapsed = 0.0f;  // within the current loop
  int completedLoops = 0;
  bool started = false;
  bool playing = false;
  bool complete = false;
  bool killed = false;

  // A negative count never ends, and 0 acts as 1. With loops = 3 this is true once two loops are
  // complete.
  bool lastLoop() const { return definition.loops >= 0 && completedLoops + 1 >= std::max(definition.loops, 1); }
  // Yoyo loops of odd index run backwards.
  bool backwards() const { return definition.loopType == LoopType::Yoyo && completedLoops % 2 == 1; }
  void applyEased(float fraction) const {
    if (!definition.apply) return;
    // Mirrored before the ease, so the way back retraces the same curve: a quarter into a backward
    // loop gives ease(0.75).
    const float directed = backwards() ? 1.0f - fraction : fraction;
    definition.apply(definition.ease(directed));
  }
  // Where the last loop ends: forward, or back at the start after an even number of yoyo loops.
  float endFraction() const {
    const bool evenYoyo = definition.loopType == LoopType::Yoyo && definition.loops > 0 && definition.loops % 2 == 0;
    return evenYoyo ? 0.0f : 1.0f;
  }
  void runStart() {
    if (started) return;
    started = true;
    if (definition.start) definition.start();
  }
};

TweenRunner& TweenRunner::instance() {
  if (TweenRunner* runner = existing()) return *runner;
  World& world = World::require();
  SceneObject& object = world.createObjectInScene(world.keepAliveScene(), kObjectName, true);
  TweenRunner& runner = object.addComponent<TweenRunner>();
  currentRunner() = &runner;
  return runner;
}

// A runner left from another world does not count, so a new world gets its own.
TweenRunner* TweenRunner::existing() {
  TweenRunner* runner = currentRunner().get();
  World* world = World::current();
  return runner && world && &runner->world() == world ? runner : nullptr;
}

TweenHandle TweenRunner::add(TweenDefinition definition) {
  auto tween = std::make_shared<Tween>();
  if (!definition.ease) definition.ease = easeOutQuad;
  // The definition is moved from here on; later reads must go through tween->definition.
  tween->definition = std::move(definition);
  tween->createdFrame = world().frameCount();
  tween->delayLeft = tween->definition.delay;
  tween->playing = tween->definition.autoPlay;

  const TweenHandle handle = tweens_.insert(tween);
  tween->index = handle.index;
  return handle;
}

TweenRunner::Tween* TweenRunner::find(TweenHandle handle) const {
  const std::shared_ptr<Tween>* tween = tweens_.find(handle);
  return tween ? tween->get() : nullptr;
}

bool TweenRunner::kill(TweenHandle handle, bool complete) {
  if (!find(handle)) return false;
  killAt(handle.index, complete);
  return true;
}

// The id is compared only directly; just the target is widened from component to scene object.
bool TweenRunner::matches(const Tween& tween, const Object& object) const {
  const Object* target = tween.definition.target.get();
  const Object* id = tween.definition.id.get();
  if (target == &object || id == &object) return true;
  // A scene object stands for its components too: killing an object's tweens takes its transform's.
  if (const auto* component = dynamic_cast<const Component*>(target)) {
    return &component->sceneObject() == &object;
  }
  return false;
}

int TweenRunner::killTweensOf(const Object& object, bool complete) {
  // Handles are gathered first because killing erases from the container being walked.
  std::vector<TweenHandle> found;
  tweens_.forEach([&](const std::shared_ptr<Tween>& tween) {
    if (matches(*tween, object)) found.push_back(tweens_.handleAt(tween->index));
  });
  // Callbacks of one kill may kill others: go by handle.
  int killed = 0;
  for (TweenHandle handle : found) killed += kill(handle, complete) ? 1 : 0;
  return killed;
}

bool TweenRunner::play(TweenHandle handle) {
  Tween* tween = find(handle);
  // A completed tween that was kept cannot be restarted. One already playing still returns true,
  // whereas playTweensOf counts only those it resumes.
  if (!tween || tween->complete) return false;
  tween->playing = true;
  return true;
}

int TweenRunner::playTweensOf(const Object& object) {
  int played = 0;
  tweens_.forEach([&](const std::shared_ptr<Tween>& tween) {
    if (!tween->playing && !tween->complete && matches(*tween, object)) {
      tween->playing = true;
      ++played;
    }
  });
  return played;
}

bool TweenRunner::pause(TweenHandle handle) {
  Tween* tween = find(handle);
  if (!tween) return false;
  tween->playing = false;
  return true;
}

bool TweenRunner::isActive(TweenHandle handle) const { return find(handle) != nullptr; }

bool TweenRunner::isPlaying(TweenHandle handle) const {
  const Tween* tween = find(handle);
  return tween && tween->playing;
}

bool TweenRunner::isComplete(TweenHandle handle) const {
  const Tween* tween = find(handle);
  return tween && tween->complete;
}

void TweenRunner::onUpdate() {
  const float frameTime = Time::frameTime();
  // Tweens added by callbacks land behind the end or in freed slots; either way they wait for the next frame.
  for (std::size_t i = 0; i < tweens_.slotCount(); ++i) update(i, frameTime);
}

void TweenRunner::update(std::size_t index, float frameTime) {
  const std::shared_ptr<Tween>* slot = tweens_.at(static_cast<std::uint32_t>(index));
  if (!slot) return;
  const std::shared_ptr<Tween> tween = *slot;  // kept alive through its own callbacks
  // A dead target or id ends even a paused tween. onKill still runs, but nothing is applied.
  if (gone(tween->definition.target) || gone(tween->definition.id)) {
    killAt(index, false);
    return;
  }
  if (!tween->playing || tween->complete) return;
  if (tween->createdFrame == world().frameCount()) return;

  float step = frameTime;
  if (tween->delayLeft > 0.0f) {
    tween->delayLeft -= step;
    if (tween->delayLeft > 0.0f) return;
    // With 0.010 s of delay left and a 0.016 s frame, delayLeft becomes -0.006 and the tween
    // advances by 0.006 s.
    step = -tween->delayLeft;  // what is left of this frame after the delay
    tween->delayLeft = 0.0f;
  }
  tween->runStart();
  if (tween->killed) return;

  const float duration = tween->definition.duration;
  bool done = false;
  float fraction = 1.0f;
  // Handled apart because the loop below subtracts duration: with zero and endless loops it would
  // never exit.
  if (duration <= 0.0f) {
    // A loop per update.
    if (!tween->lastLoop()) {
      tween->applyEased(1.0f);
      ++tween->completedLoops;
      return;
    }
    done = true;
  } else {
    tween->elapsed += step;
    // A long frame can pass several loops. With duration 1, loops 3 and elapsed 2.5, two loops are
    // counted and 0.5 remains; the ends of the skipped loops are not applied.
    while (tween->elapsed >= duration && !tween->lastLoop()) {
      tween->elapsed -= duration;
      ++tween->completedLoops;
    }
    done = tween->elapsed >= duration;
    if (!done) fraction = tween->elapsed / duration;
  }
  if (!done) {
    tween->applyEased(fraction);
    return;
  }
  // The end is written exactly, not through the ease.
  if (tween->definition.apply) tween->definition.apply(tween->endFraction());
  if (!tween->killed) finish(index, tween);
}

void TweenRunner::finish(std::size_t index, const std::shared_ptr<Tween>& tween) {
  // Set before the callback, so a kill with complete = true made inside it does not run onComplete
  // again.
  tween->complete = true;
  tween->playing = false;
  if (tween->definition.onComplete) tween->definition.onComplete();
  // Looked up again, as the callback may have killed this tween and its slot may now hold another.
  // Without autoKill the finished tween stays in its slot and remains active.
  const std::shared_ptr<Tween>* slot = tweens_.at(static_cast<std::uint32_t>(index));
  if (tween->definition.autoKill && !tween->killed && slot && *slot == tween) killAt(index, false);
}

void TweenRunner::killAt(std::size_t index, bool complete) {
  const std::shared_ptr<Tween>* slot = tweens_.at(static_cast<std::uint32_t>(index));
  if (!slot) return;
  const std::shared_ptr<Tween> tween = *slot;
  if (tween->killed) return;
  // A tween already complete, or whose target has died, skips the jump and is simply removed. One
  // killed before its first step still runs its start hook, so apply has a base to work from.
  if (complete && !tween->complete && !gone(tween->definition.target)) {
    tween->runStart();
    if (tween->killed) return;
    if (tween->definition.apply) tween->definition.apply(tween->endFraction());
    if (tween->killed) return;
    tween->complete = true;
    if (tween->definition.onComplete) tween->definition.onComplete();
    if (tween->killed) return;
  }
  // Marked and erased before onKill, so the handle is already dead inside that callback and a
  // second kill does nothing.
  tween->killed = true;
  tween->playing = false;
  tweens_.erase(tweens_.handleAt(static_cast<std::uint32_t>(index)));
  if (tween->definition.onKill) tween->definition.onKill();
}

void TweenRunner::onDestroy() {
  // The flag stops any update still on the call stack from finishing its tween. onKill is not run
  // here.
  tweens_.forEach([](const std::shared_ptr<Tween>& tween) { tween->killed = true; });
  tweens_.clear();
}

}  // namespace engine::tween
