/*
 * Plays a shake as a single coroutine. The constructors reduce the swing to one quaternion;
 * Execute hands the object to Step, which plays the swings in one loop and the return in a second.
 * Progress, swing index and segment start are locals of the routine, while endValue_ lives in the
 * object and is rewritten at every segment change.
 */
#include "game/vorlan/tween/Actions/Shaking.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/scene_object.hpp"

namespace VorlanLibrary::Core::Actions {

namespace {

// Keeps the count at 1 or more, because Step divides the duration by it.
int checkedCount(int count, const engine::Transform& target) {
  if (count >= 1) return count;
  engine::log::warning("Shaking of " + target.sceneObject().describe() + ": a shake count of " + std::to_string(count) +
                       " has no swings; shaking once instead");
  return 1;
}

}  // namespace

Shaking::Shaking(engine::Transform& _target, const engine::Vec3& _axes, const engine::Vec3& _intensity, int _nbrShaking,
                 float _duration, float _delay, EaseMethod _easingMethod, Callback _onComplete)
    : Shaking(_target, engine::quaternion::fromEuler(_axes * _intensity), _nbrShaking, _duration, _delay,
              std::move(_easingMethod), std::move(_onComplete)) {}

Shaking::Shaking(engine::Transform& _target, const engine::Quat& _move1Shake, int _nbrShaking, float _duration,
                 float _delay, EaseMethod _easingMethod, Callback _onComplete)
    : VorlanOperation(std::move(_easingMethod)),
      startValue_(_target.localRotation()),
      target_(_target),
      endValue_(startValue_ * _move1Shake),
      move1Shake_(_move1Shake),
      nbrShaking_(checkedCount(_nbrShaking, _target)),
      duration_(_duration),
      delay_(_delay) {
  OnComplete += std::move(_onComplete);
}

// shared_from_this() yields the interface type, hence the cast; the routine's copy keeps the
// object alive while it is suspended.
engine::Routine Shaking::Execute() { return Step(std::static_pointer_cast<Shaking>(shared_from_this())); }

engine::Routine Shaking::Step(std::shared_ptr<Shaking> self) {
  const int count = self->nbrShaking_;
  // With a duration of 1 and 4 swings this is 0.25: segments of 0.125, three of 0.25, then 0.125
  // add up to 1.
  const float subdiviser = self->duration_ / static_cast<float>(count);
  float t = 0.0f;
  engine::Quat lastRot = self->startValue_;
  if (self->delay_ > 0.0f) co_await engine::waitSeconds(self->delay_);

  const engine::Quat swingBack = engine::quaternion::inverse(self->move1Shake_);
  for (int i = 0; i < count;) {
    // Fetched again after each wait, since the target may be destroyed meanwhile; leaving here
    // skips OnComplete.
    engine::Transform* target = self->target_.get();
    if (!target) co_return;
    if (!(t < 1.0f)) {
      // The next segment starts from wherever the target is now, in this same frame.
      lastRot = target->localRotation();
      // i is still the swing just finished: after swing 0 the goal is the inverse swing, after
      // swing 1 the forward one.
      self->endValue_ = self->startValue_ * (i % 2 == 0 ? swingBack : self->move1Shake_);
      t = 0.0f;
      ++i;
      // After the last swing the loop ends with t at 0 and lastRot at the current rotation, which
      // the return segment starts from.
      if (i == count) self->endValue_ = self->startValue_;
      continue;
    }
    t = Advance(t, i == 0 ? subdiviser / 2.0f : subdiviser);
    const float factor = Min1(self->easeMethod()(t));
    target->setLocalRotation(engine::quaternion::lerp(lastRot, self->endValue_, factor));
    co_await engine::nextFrame();
  }

  // Return segment: linear, back to the start.
  for (;;) {
    engine::Transform* target = self->target_.get();
    if (!target) co_return;
    // The exact start is written before the callbacks run, so they see the target settled.
    if (!(t < 1.0f)) {
      target->setLocalRotation(self->startValue_);
      self->OnComplete();
      co_return;
    }
    t = std::min(Advance(t, subdiviser / 2.0f), 1.0f);
    target->setLocalRotation(engine::quaternion::lerp(lastRot, self->startValue_, t));
    co_await engine::nextFrame();
  }
}

}  // namespace VorlanLibrary::Core::Actions
