#include "game/vorlan/tween/VorlanTools.hpp"

#include <memory>
#include <utility>

#include "engine/math/quaternion.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/vorlan/tween/Actions/Bounce.hpp"
#include "game/vorlan/tween/Actions/Interpolation.hpp"
#include "game/vorlan/tween/Actions/Position.hpp"
#include "game/vorlan/tween/Actions/Rotation.hpp"
#include "game/vorlan/tween/Actions/Scale.hpp"
#include "game/vorlan/tween/Actions/Shaking.hpp"
#include "game/vorlan/tween/Actions/ShakingUI.hpp"
#include "game/vorlan/tween/CoroutineInstance.hpp"

namespace VorlanLibrary::Core {

namespace {

// The operation's routine, started on the host: it owns the operation from here on.
engine::RoutineHandle start(const std::shared_ptr<IVorlanOperation>& operation) {
  return CoroutineInstance::Instance().startRoutine(operation->Execute());
}

// Builds an operation and starts it.
template <class Op, class... Args>
engine::RoutineHandle launch(Args&&... args) {
  return start(std::make_shared<Op>(std::forward<Args>(args)...));
}

// The startValue forms: the operation is built as the plain form builds it, then starts from startValue instead
// of the value it read from the target.
template <class Op, class Value, class... Args>
engine::RoutineHandle launchFrom(const Value& startValue, Args&&... args) {
  auto operation = std::make_shared<Op>(std::forward<Args>(args)...);
  operation->setStartValue(startValue);
  return start(operation);
}

engine::Quat euler(const engine::Vec3& degrees) { return engine::quaternion::fromEuler(degrees); }

}  // namespace

// ---- Positions ----

engine::RoutineHandle VorlanTools::LocalPosition(engine::Transform& target, const engine::Vec3& endValue,
                                                 float duration, float delay, Curve _bezierCurve,
                                                 EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::LocalPosition>(target, endValue, duration, delay, std::move(_bezierCurve),
                                        std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::LocalPosition(engine::Transform& target, const engine::Vec3& startValue,
                                                 const engine::Vec3& endValue, float duration, float delay,
                                                 Curve _bezierCurve, EaseMethod _easeMethod, Callback onComplete) {
  return launchFrom<Actions::LocalPosition>(startValue, target, endValue, duration, delay, std::move(_bezierCurve),
                                            std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::LocalPositionAdd(engine::Transform& target, const engine::Vec3& endValue,
                                                    float duration, float delay, Curve _bezierCurve,
                                                    EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::LocalPosition>(target, endValue, duration, delay, std::move(_bezierCurve),
                                        std::move(_easeMethod), std::move(onComplete), /*isAdd=*/true);
}

engine::RoutineHandle VorlanTools::Position(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                            float delay, Curve _bezierCurve, EaseMethod _easeMethod,
                                            Callback onComplete) {
  return launch<Actions::Position>(target, endValue, duration, delay, std::move(_bezierCurve), std::move(_easeMethod),
                                   std::move(onComplete));
}

engine::RoutineHandle VorlanTools::Position(engine::Transform& target, const engine::Vec3& startValue,
                                            const engine::Vec3& endValue, float duration, float delay,
                                            Curve _bezierCurve, EaseMethod _easeMethod, Callback onComplete) {
  return launchFrom<Actions::Position>(startValue, target, endValue, duration, delay, std::move(_bezierCurve),
                                       std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::PositionAdd(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                               float delay, Curve _bezierCurve, EaseMethod _easeMethod,
                                               Callback onComplete) {
  return launch<Actions::Position>(target, endValue, duration, delay, std::move(_bezierCurve), std::move(_easeMethod),
                                   std::move(onComplete), /*isAdd=*/true);
}

// ---- Rotations ----

engine::RoutineHandle VorlanTools::LocalEuler(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                              float delay, EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::LocalRotation>(target, euler(endValue), duration, delay, std::move(_easeMethod),
                                        std::move(onComplete));
}

engine::RoutineHandle VorlanTools::LocalEuler(engine::Transform& target, const engine::Vec3& startValue,
                                              const engine::Vec3& endValue, float duration, float delay,
                                              EaseMethod _easeMethod, Callback onComplete) {
  return launchFrom<Actions::LocalRotation>(euler(startValue), target, euler(endValue), duration, delay,
                                            std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::LocalEulerAdd(engine::Transform& target, const engine::Vec3& endValue,
                                                 float duration, float delay, EaseMethod _easeMethod,
                                                 Callback onComplete) {
  return launch<Actions::LocalRotation>(target, euler(endValue), duration, delay, std::move(_easeMethod),
                                        std::move(onComplete), /*isAdd=*/true);
}

engine::RoutineHandle VorlanTools::Euler(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                         float delay, EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::Rotation>(target, euler(endValue), duration, delay, std::move(_easeMethod),
                                   std::move(onComplete));
}

engine::RoutineHandle VorlanTools::Euler(engine::Transform& target, const engine::Vec3& startValue,
                                         const engine::Vec3& endValue, float duration, float delay,
                                         EaseMethod _easeMethod, Callback onComplete) {
  return launchFrom<Actions::Rotation>(euler(startValue), target, euler(endValue), duration, delay,
                                       std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::EulerAdd(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                            float delay, EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::Rotation>(target, euler(endValue), duration, delay, std::move(_easeMethod),
                                   std::move(onComplete), /*isAdd=*/true);
}

// ---- Scale ----

engine::RoutineHandle VorlanTools::Scale(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                         float delay, EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::Scale>(target, endValue, duration, delay, std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::Scale(engine::Transform& target, const engine::Vec3& startValue,
                                         const engine::Vec3& endValue, float duration, float delay,
                                         EaseMethod _easeMethod, Callback onComplete) {
  return launchFrom<Actions::Scale>(startValue, target, endValue, duration, delay, std::move(_easeMethod),
                                    std::move(onComplete));
}

engine::RoutineHandle VorlanTools::ScaleMultiply(engine::Transform& target, float multiplier, float duration,
                                                 float delay, EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::Scale>(target, target.localScale() * multiplier, duration, delay, std::move(_easeMethod),
                                std::move(onComplete));
}

engine::RoutineHandle VorlanTools::ScaleTo0(engine::Transform& target, float duration, float delay, bool disableObject,
                                            EaseMethod _easeMethod, Callback onComplete) {
  auto operation = std::make_shared<Actions::Scale>(target, engine::Vec3(0.001f), duration, delay,
                                                    std::move(_easeMethod), std::move(onComplete));
  if (disableObject) {
    // Behind the caller's callback, and only on completion: a stopped operation leaves the object active.
    operation->OnComplete += [object = engine::Ref<engine::SceneObject>(&target.sceneObject())] {
      if (object) object->setActive(false);
    };
  }
  return start(operation);
}

// ---- Bounce ----

engine::RoutineHandle VorlanTools::Bounce(engine::Transform& target, const engine::Vec3& value1, float duration1,
                                          float duration2, float delay, EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::Bounce>(target, value1, target.localScale(), duration1, duration2, delay,
                                 std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::Bounce(engine::Transform& target, const engine::Vec3& value1,
                                          const engine::Vec3& value2, float duration1, float duration2, float delay,
                                          EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::Bounce>(target, value1, value2, duration1, duration2, delay, std::move(_easeMethod),
                                 std::move(onComplete));
}

engine::RoutineHandle VorlanTools::BounceFrom0(engine::Transform& target, const engine::Vec3& value1, float duration1,
                                               float duration2, float delay, EaseMethod _easeMethod,
                                               Callback onComplete) {
  return BounceFrom0(target, value1, target.localScale(), duration1, duration2, delay, std::move(_easeMethod),
                     std::move(onComplete));
}

engine::RoutineHandle VorlanTools::BounceFrom0(engine::Transform& target, const engine::Vec3& value1,
                                               const engine::Vec3& value2, float duration1, float duration2,
                                               float delay, EaseMethod _easeMethod, Callback onComplete) {
  auto operation = std::make_shared<Actions::Bounce>(target, value1, value2, duration1, duration2, delay,
                                                     std::move(_easeMethod), std::move(onComplete), /*isFrom0=*/true);
  if (!target.sceneObject().activeSelf()) target.sceneObject().setActive(true);
  return start(operation);
}

engine::RoutineHandle VorlanTools::BounceMultiply(engine::Transform& target, float multiplier1, float duration1,
                                                  float duration2, float delay, EaseMethod _easeMethod,
                                                  Callback onComplete) {
  const engine::Vec3 now = target.localScale();
  return launch<Actions::Bounce>(target, now * multiplier1, now, duration1, duration2, delay, std::move(_easeMethod),
                                 std::move(onComplete));
}

engine::RoutineHandle VorlanTools::BounceMultiply(engine::Transform& target, float multiplier1, float multiplier2,
                                                  float duration1, float duration2, float delay, EaseMethod _easeMethod,
                                                  Callback onComplete) {
  const engine::Vec3 now = target.localScale();
  return launch<Actions::Bounce>(target, now * multiplier1, now * multiplier2, duration1, duration2, delay,
                                 std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::BounceMultiplyFrom0(engine::Transform& target, float multiplier1, float duration1,
                                                       float duration2, float delay, EaseMethod _easeMethod,
                                                       Callback onComplete) {
  const engine::Vec3 now = target.localScale();
  return launch<Actions::Bounce>(target, now * multiplier1, now, duration1, duration2, delay, std::move(_easeMethod),
                                 std::move(onComplete), /*isFrom0=*/true);
}

engine::RoutineHandle VorlanTools::BounceMultiplyFrom0(engine::Transform& target, float multiplier1, float multiplier2,
                                                       float duration1, float duration2, float delay,
                                                       EaseMethod _easeMethod, Callback onComplete) {
  const engine::Vec3 now = target.localScale();
  return launch<Actions::Bounce>(target, now * multiplier1, now * multiplier2, duration1, duration2, delay,
                                 std::move(_easeMethod), std::move(onComplete), /*isFrom0=*/true);
}

// ---- Shakes ----

engine::RoutineHandle VorlanTools::Shaking(engine::Transform& target, const engine::Vec3& axes, float intensity,
                                           int nbrOfShake, float totalDuration, float delay, EaseMethod _easeMethod,
                                           Callback onComplete) {
  return Shaking(target, axes, engine::Vec3(intensity), nbrOfShake, totalDuration, delay, std::move(_easeMethod),
                 std::move(onComplete));
}

engine::RoutineHandle VorlanTools::Shaking(engine::Transform& target, const engine::Vec3& axes,
                                           const engine::Vec3& intensity, int nbrOfShake, float totalDuration,
                                           float delay, EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::Shaking>(target, axes, intensity, nbrOfShake, totalDuration, delay, std::move(_easeMethod),
                                  std::move(onComplete));
}

engine::RoutineHandle VorlanTools::ShakingUI(engine::Transform& target, float intensity, int nbrOfShake,
                                             float totalDuration, float delay, EaseMethod _easeMethod,
                                             Callback onComplete) {
  return launch<Actions::ShakingUI>(target, intensity, nbrOfShake, totalDuration, delay, std::move(_easeMethod),
                                    std::move(onComplete));
}

// ---- Plain values ----

engine::RoutineHandle VorlanTools::Interp(std::function<void(float)> callBack, float startValue, float endValue,
                                          float duration, float delay, EaseMethod _easeMethod, Callback onComplete) {
  return launch<Actions::Interpolation>(startValue, endValue, duration, delay, std::move(callBack),
                                        std::move(_easeMethod), std::move(onComplete));
}

}  // namespace VorlanLibrary::Core
