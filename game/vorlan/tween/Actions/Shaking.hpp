#pragma once
// Rocks a transform's local rotation back and forth a fixed number of times and returns it to where it started.
// Not random and without decay: every swing is the same rotation move1Shake, applied about the target's own axes.
//
// With n swings over a total duration d, and s = d / n: the first swing lasts s / 2 and goes from the start to
// start x move1Shake; each later swing lasts s and goes to start x move1Shake^-1 or start x move1Shake in turn;
// a return segment of s / 2 goes back to the start. Each swing starts from the target's actual rotation when
// the previous one ended (another operation turning the target moves it), is shaped by the ease (cut at 1),
// and the return segment is linear. The total is exactly d after the delay.
//
// A swing count below 1 has no finite segments: it is taken as 1, with a warning in the log.
#include "engine/math/types.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"
#include "game/vorlan/tween/IVorlanOperation.hpp"
#include "game/vorlan/tween/VorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class Shaking : public VorlanOperation, public IVorlanOperation {
 public:
  // move1Shake is the rotation of Euler angles (axes x intensity, per axis, degrees). The start is the target's
  // local rotation now.
  Shaking(engine::Transform& _target, const engine::Vec3& _axes, const engine::Vec3& _intensity, int _nbrShaking,
          float _duration, float _delay = 0.0f, EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr);

  engine::Quat startValue() const { return startValue_; }
  void setStartValue(const engine::Quat& value) { startValue_ = value; }

  // Called once, after the start rotation is written back. Stopped operations never call it.
  CallbackChain OnComplete;

  // Null once the target is destroyed.
  engine::Transform* target() const { return target_.get(); }
  // Where the current segment is going: changes as the shake runs.
  engine::Quat endValue() const { return endValue_; }
  engine::Quat move1Shake() const { return move1Shake_; }
  int nbrShaking() const { return nbrShaking_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }

  engine::Routine Execute() override;

 protected:
  // For shakes that build their swing rotation otherwise (ShakingUI).
  Shaking(engine::Transform& _target, const engine::Quat& _move1Shake, int _nbrShaking, float _duration, float _delay,
          EaseMethod _easingMethod, Callback _onComplete);

 private:
  static engine::Routine Step(std::shared_ptr<Shaking> self);

  engine::Quat startValue_;
  engine::Ref<engine::Transform> target_;
  engine::Quat endValue_;
  engine::Quat move1Shake_;
  int nbrShaking_;
  float duration_;
  float delay_;
};

}  // namespace VorlanLibrary::Core::Actions
