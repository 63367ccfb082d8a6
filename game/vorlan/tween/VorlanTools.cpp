/*
 * Turns a request to animate a transform, a UI component, a material colour or a plain number into
 * an operation object and starts that operation's routine on the shared CoroutineInstance host.
 * Control runs from a public method through launch or launchFrom to start, whose handle goes back
 * to the caller; methods that must look for a component first return an empty handle when it is
 * absent. An operation has to be completely configured before start, because a routine without
 * delay takes its first step inside that call. The relative forms fix their end from the target's
 * state at the call, so overlapping calls on one property build on whatever value is there at that
 * moment. GradientMaterialCreator is the exception: it produces its result directly and starts no
 * routine.
 */
#include "game/vorlan/tween/VorlanTools.hpp"

#include <memory>
#include <utility>

#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/vorlan/tween/Actions/Bounce.hpp"
#include "game/vorlan/tween/Actions/ColorImageUI.hpp"
#include "game/vorlan/tween/Actions/ColorMaterial.hpp"
#include "game/vorlan/tween/Actions/FillImageUI.hpp"
#include "game/vorlan/tween/Actions/GradientCreator.hpp"
#include "game/vorlan/tween/Actions/GradientUI.hpp"
#include "game/vorlan/tween/Actions/Interpolation.hpp"
#include "game/vorlan/tween/Actions/Position.hpp"
#include "game/vorlan/tween/Actions/PositionUI.hpp"
#include "game/vorlan/tween/Actions/Rotation.hpp"
#include "game/vorlan/tween/Actions/RotationUI.hpp"
#include "game/vorlan/tween/Actions/Scale.hpp"
#include "game/vorlan/tween/Actions/Shaking.hpp"
#include "game/vorlan/tween/Actions/ShakingUI.hpp"
#include "game/vorlan/tween/CoroutineInstance.hpp"

namespace VorlanLibrary::Core {

namespace {

// The operation's routine, started on the host: it owns the operation from here on.
engine::RoutineHandle start(const std::shared_ptr<IVorlanOperation>& operation) {
  // Execute creates the routine and startRoutine sets it going. Without a delay the first step
  // happens in here, so a start value or an extra callback must already be in place.
  return CoroutineInstance::Instance().startRoutine(operation->Execute());
}

// Builds an operation and starts it.
template <class Op, class... Args>
engine::RoutineHandle launch(Args&&... args) {
  // Forwarding keeps the target a reference and lets the easing function, curve and callback be
  // moved into the operation. The arguments must match a constructor of Op in order, which is why
  // a trailing isAdd or isFrom0 flag can simply be appended.
  return start(std::make_shared<Op>(std::forward<Args>(args)...));
}

// The startValue forms: the operation is built as the plain form builds it, then starts from startValue instead
// of the value it read from the target.
template <class Op, class Value, class... Args>
engine::RoutineHandle launchFrom(const Value& startValue, Args&&... args) {
  // Op is kept as its concrete type here, since setStartValue takes a type that differs between
  // operations: a vector, a rotation or a colour.
  auto operation = std::make_shared<Op>(std::forward<Args>(args)...);
  // This must stay between construction and start: construction would otherwise put the target's
  // own value back, and a start without delay would write its first step from the wrong place.
  operation->setStartValue(startValue);
  return start(operation);
}

// Rotation operations take orientations, so the angles in degrees are converted once at the call
// and interpolation never works on the three angles separately.
engine::Quat euler(const engine::Vec3& degrees) { return engine::quaternion::fromEuler(degrees); }

// These texts go to the log as they stand. The second one is also used where a sprite renderer or
// a text label would have been accepted, so it does not mean that only an image was looked for.
constexpr const char* kNotUiElement = "Le composant n'est pas un élément d'UI";
constexpr const char* kNotImage = "Le composant n'est pas une image";

// The UI element's layout on target, or null after logging the refusal.
engine::ui::RectTransform* uiElementOf(const engine::Transform& target) {
  auto* element = target.getComponent<engine::ui::RectTransform>();
  // A missing component is an expected outcome: it is logged here once, and callers only have to
  // test the pointer before dereferencing it.
  if (!element) engine::log::error(kNotUiElement);
  return element;
}

engine::ui::Image* imageOf(const engine::Transform& target) {
  // Only a UI image will do here, unlike in colorImageOperation, because the fill amount that the
  // caller animates belongs to an image.
  auto* image = target.getComponent<engine::ui::Image>();
  if (!image) engine::log::error(kNotImage);
  return image;
}

// The colour comes in by value, so the caller's copy keeps its alpha. For example (0.2, 0.4, 0.6,
// 1) with alpha 0.5 gives (0.2, 0.4, 0.6, 0.5).
engine::Color withAlpha(engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}

// Builds a ColorImageUI on the first coloured target found (image, sprite renderer, text label) with the given
// end colour, or on none; endFor maps the target's colour now to the end colour.
template <class EndFor>
std::shared_ptr<Actions::ColorImageUI> colorImageOperation(const engine::Transform& target, EndFor endFor,
                                                           float duration, float delay,
                                                           VorlanOperation::EaseMethod ease, Callback onComplete) {
  // The order of the three lookups is the priority: a target carrying both an image and a text
  // label has only its image coloured. Each branch returns, so the easing function and the
  // callback are moved at most once.
  if (auto* image = target.getComponent<engine::ui::Image>()) {
    return std::make_shared<Actions::ColorImageUI>(*image, endFor(image->color()), duration, delay, std::move(ease),
                                                   std::move(onComplete));
  }
  // Reached only without an image. endFor receives the colour of the component that was actually
  // chosen, so an opacity change keeps that component's own r, g and b.
  if (auto* sprite = target.getComponent<engine::SpriteRenderer>()) {
    return std::make_shared<Actions::ColorImageUI>(*sprite, endFor(sprite->color), duration, delay, std::move(ease),
                                                   std::move(onComplete));
  }
  if (auto* text = target.getComponent<engine::ui::Text>()) {
    return std::make_shared<Actions::ColorImageUI>(*text, endFor(text->color()), duration, delay, std::move(ease),
                                                   std::move(onComplete));
  }
  // Nothing was found, so the easing function and onComplete are dropped without being called.
  // Callers must test for null before they set a start value or start the operation.
  engine::log::error(kNotImage);
  return nullptr;
}

}  // namespace

// ---- Positions ----

engine::RoutineHandle VorlanTools::LocalPosition(engine::Transform& target, const engine::Vec3& endValue,
                                                 float duration, float delay, Curve _bezierCurve,
                                                 EaseMethod _easeMethod, Callback onComplete) {
  // endValue is absolute in the parent's space. The curve is optional and travels with the
  // operation; std::nullopt means that none was given.
  return launch<Actions::LocalPosition>(target, endValue, duration, delay, std::move(_bezierCurve),
                                        std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::LocalPosition(engine::Transform& target, const engine::Vec3& startValue,
                                                 const engine::Vec3& endValue, float duration, float delay,
                                                 Curve _bezierCurve, EaseMethod _easeMethod, Callback onComplete) {
  // startValue goes first because launchFrom takes it out for setStartValue; the arguments after
  // it are exactly those of the plain form. The target itself is not written before the first
  // step.
  return launchFrom<Actions::LocalPosition>(startValue, target, endValue, duration, delay, std::move(_bezierCurve),
                                            std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::LocalPositionAdd(engine::Transform& target, const engine::Vec3& endValue,
                                                    float duration, float delay, Curve _bezierCurve,
                                                    EaseMethod _easeMethod, Callback onComplete) {
  // The flag turns endValue into an offset from the local position at the call: from (1, 2, 3), an
  // endValue of (0, 5, 0) ends at (1, 7, 3). It is the last constructor argument, so onComplete
  // has to be passed even when empty.
  return launch<Actions::LocalPosition>(target, endValue, duration, delay, std::move(_bezierCurve),
                                        std::move(_easeMethod), std::move(onComplete), /*isAdd=*/true);
}

engine::RoutineHandle VorlanTools::Position(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                            float delay, Curve _bezierCurve, EaseMethod _easeMethod,
                                            Callback onComplete) {
  // Same arguments as LocalPosition but a different operation type, which is what makes endValue a
  // world position. For a target whose parent is moved or turned the two give different results.
  return launch<Actions::Position>(target, endValue, duration, delay, std::move(_bezierCurve), std::move(_easeMethod),
                                   std::move(onComplete));
}

engine::RoutineHandle VorlanTools::Position(engine::Transform& target, const engine::Vec3& startValue,
                                            const engine::Vec3& endValue, float duration, float delay,
                                            Curve _bezierCurve, EaseMethod _easeMethod, Callback onComplete) {
  // Both startValue and endValue are world positions here; a local position passed as the start
  // would make the target jump at the first step.
  return launchFrom<Actions::Position>(startValue, target, endValue, duration, delay, std::move(_bezierCurve),
                                       std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::PositionAdd(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                               float delay, Curve _bezierCurve, EaseMethod _easeMethod,
                                               Callback onComplete) {
  // The offset is added in world space, so the parent's rotation and scale do not bend or stretch
  // it as they would with LocalPositionAdd.
  return launch<Actions::Position>(target, endValue, duration, delay, std::move(_bezierCurve), std::move(_easeMethod),
                                   std::move(onComplete), /*isAdd=*/true);
}

// ---- Rotations ----

engine::RoutineHandle VorlanTools::LocalEuler(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                              float delay, EaseMethod _easeMethod, Callback onComplete) {
  // The operation receives an orientation, not angles, so whole turns are not counted: an endValue
  // of (0, 360, 0) ends at the same orientation as (0, 0, 0).
  return launch<Actions::LocalRotation>(target, euler(endValue), duration, delay, std::move(_easeMethod),
                                        std::move(onComplete));
}

engine::RoutineHandle VorlanTools::LocalEuler(engine::Transform& target, const engine::Vec3& startValue,
                                              const engine::Vec3& endValue, float duration, float delay,
                                              EaseMethod _easeMethod, Callback onComplete) {
  // Both ends pass through the same conversion. The start has to be a rotation too, because it
  // replaces the one the operation read from the target.
  return launchFrom<Actions::LocalRotation>(euler(startValue), target, euler(endValue), duration, delay,
                                            std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::LocalEulerAdd(engine::Transform& target, const engine::Vec3& endValue,
                                                 float duration, float delay, EaseMethod _easeMethod,
                                                 Callback onComplete) {
  // endValue is a turn applied on top of the current local rotation. A target at 30 degrees about
  // Y given (0, 60, 0) ends at 90 degrees about Y; with differing axes the rotations compose and
  // the angles do not simply add.
  return launch<Actions::LocalRotation>(target, euler(endValue), duration, delay, std::move(_easeMethod),
                                        std::move(onComplete), /*isAdd=*/true);
}

engine::RoutineHandle VorlanTools::Euler(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                         float delay, EaseMethod _easeMethod, Callback onComplete) {
  // World orientation: the parent's rotation at the time does not shift the end, whereas
  // LocalEuler ends relative to the parent.
  return launch<Actions::Rotation>(target, euler(endValue), duration, delay, std::move(_easeMethod),
                                   std::move(onComplete));
}

engine::RoutineHandle VorlanTools::Euler(engine::Transform& target, const engine::Vec3& startValue,
                                         const engine::Vec3& endValue, float duration, float delay,
                                         EaseMethod _easeMethod, Callback onComplete) {
  // startValue is a world orientation like endValue, and it takes effect with the first step, so
  // during a delay the target keeps the orientation it has.
  return launchFrom<Actions::Rotation>(euler(startValue), target, euler(endValue), duration, delay,
                                       std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::EulerAdd(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                            float delay, EaseMethod _easeMethod, Callback onComplete) {
  // The added turn is about the world's axes, so a target under a tilted parent turns differently
  // from one given the same angles through LocalEulerAdd.
  return launch<Actions::Rotation>(target, euler(endValue), duration, delay, std::move(_easeMethod),
                                   std::move(onComplete), /*isAdd=*/true);
}

// ---- Scale ----

engine::RoutineHandle VorlanTools::Scale(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                         float delay, EaseMethod _easeMethod, Callback onComplete) {
  // endValue is the scale to reach, not a factor; ScaleMultiply is the form that works from the
  // current scale.
  return launch<Actions::Scale>(target, endValue, duration, delay, std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::Scale(engine::Transform& target, const engine::Vec3& startValue,
                                         const engine::Vec3& endValue, float duration, float delay,
                                         EaseMethod _easeMethod, Callback onComplete) {
  // The current scale has no influence on the path here: the operation runs from startValue to
  // endValue, and the target shows its old scale until the first step.
  return launchFrom<Actions::Scale>(startValue, target, endValue, duration, delay, std::move(_easeMethod),
                                    std::move(onComplete));
}

engine::RoutineHandle VorlanTools::ScaleMultiply(engine::Transform& target, float multiplier, float duration,
                                                 float delay, EaseMethod _easeMethod, Callback onComplete) {
  // The product is taken now, before any delay: a scale of (2, 2, 2) with multiplier 1.5 ends at
  // (3, 3, 3). A second call while the first still runs multiplies the in-between scale, not the
  // original one.
  return launch<Actions::Scale>(target, target.localScale() * multiplier, duration, delay, std::move(_easeMethod),
                                std::move(onComplete));
}

engine::RoutineHandle VorlanTools::ScaleTo0(engine::Transform& target, float duration, float delay, bool disableObject,
                                            EaseMethod _easeMethod, Callback onComplete) {
  // Built here instead of through launch because OnComplete may have to be extended before the
  // routine starts. The caller's callback goes in with the constructor and therefore comes first
  // in the chain.
  auto operation = std::make_shared<Actions::Scale>(target, engine::Vec3(0.001f), duration, delay,
                                                    std::move(_easeMethod), std::move(onComplete));
  if (disableObject) {
    // Behind the caller's callback, and only on completion: a stopped operation leaves the object active.
    operation->OnComplete += [object = engine::Ref<engine::SceneObject>(&target.sceneObject())] {
      // The caller's callback has already run at this point and may have destroyed the object, so
      // the reference is tested before use.
      if (object) object->setActive(false);
    };
  }
  return start(operation);
}

// ---- Bounce ----

engine::RoutineHandle VorlanTools::Bounce(engine::Transform& target, const engine::Vec3& value1, float duration1,
                                          float duration2, float delay, EaseMethod _easeMethod, Callback onComplete) {
  // The scale at the call becomes the second target, so the bounce returns to where it began: from
  // 1, with value1 at 1.2, it goes to 1.2 in duration1 and back to 1 in duration2. Called in the
  // middle of another scale change, it settles on that in-between scale.
  return launch<Actions::Bounce>(target, value1, target.localScale(), duration1, duration2, delay,
                                 std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::Bounce(engine::Transform& target, const engine::Vec3& value1,
                                          const engine::Vec3& value2, float duration1, float duration2, float delay,
                                          EaseMethod _easeMethod, Callback onComplete) {
  // value2 is where the target stays afterwards and need not equal its present scale. The two
  // durations are separate, so the whole takes delay + duration1 + duration2, give or take frame
  // rounding.
  return launch<Actions::Bounce>(target, value1, value2, duration1, duration2, delay, std::move(_easeMethod),
                                 std::move(onComplete));
}

engine::RoutineHandle VorlanTools::BounceFrom0(engine::Transform& target, const engine::Vec3& value1, float duration1,
                                               float duration2, float delay, EaseMethod _easeMethod,
                                               Callback onComplete) {
  // The present scale is read as an argument, before the other form builds or starts anything, so
  // the growth from zero cannot affect the scale it ends on.
  return BounceFrom0(target, value1, target.localScale(), duration1, duration2, delay, std::move(_easeMethod),
                     std::move(onComplete));
}

engine::RoutineHandle VorlanTools::BounceFrom0(engine::Transform& target, const engine::Vec3& value1,
                                               const engine::Vec3& value2, float duration1, float duration2,
                                               float delay, EaseMethod _easeMethod, Callback onComplete) {
  auto operation = std::make_shared<Actions::Bounce>(target, value1, value2, duration1, duration2, delay,
                                                     std::move(_easeMethod), std::move(onComplete), /*isFrom0=*/true);
  // Activation comes after construction and before start, so the first step already works on an
  // object switched on. An object that is already active is left alone, without a second setActive
  // call.
  if (!target.sceneObject().activeSelf()) target.sceneObject().setActive(true);
  return start(operation);
}

engine::RoutineHandle VorlanTools::BounceMultiply(engine::Transform& target, float multiplier1, float duration1,
                                                  float duration2, float delay, EaseMethod _easeMethod,
                                                  Callback onComplete) {
  // Read once so that both targets derive from the same scale. With a scale of 2 and multiplier1
  // of 1.5 the target goes to 3 and then back to 2.
  const engine::Vec3 now = target.localScale();
  return launch<Actions::Bounce>(target, now * multiplier1, now, duration1, duration2, delay, std::move(_easeMethod),
                                 std::move(onComplete));
}

engine::RoutineHandle VorlanTools::BounceMultiply(engine::Transform& target, float multiplier1, float multiplier2,
                                                  float duration1, float duration2, float delay, EaseMethod _easeMethod,
                                                  Callback onComplete) {
  const engine::Vec3 now = target.localScale();
  // Both factors apply to the scale at the call, not one after the other: a scale of 2 with 1.2
  // and 0.5 goes to 2.4 and then to 1, not to 1.2.
  return launch<Actions::Bounce>(target, now * multiplier1, now * multiplier2, duration1, duration2, delay,
                                 std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::BounceMultiplyFrom0(engine::Transform& target, float multiplier1, float duration1,
                                                       float duration2, float delay, EaseMethod _easeMethod,
                                                       Callback onComplete) {
  // The scale must be read before the operation brings the target to zero. A target whose scale is
  // zero at the call gives zero for both products, so nothing grows.
  const engine::Vec3 now = target.localScale();
  // This goes directly to launch and not through BounceFrom0, which is why the active flag of the
  // scene object is not touched here.
  return launch<Actions::Bounce>(target, now * multiplier1, now, duration1, duration2, delay, std::move(_easeMethod),
                                 std::move(onComplete), /*isFrom0=*/true);
}

engine::RoutineHandle VorlanTools::BounceMultiplyFrom0(engine::Transform& target, float multiplier1, float multiplier2,
                                                       float duration1, float duration2, float delay,
                                                       EaseMethod _easeMethod, Callback onComplete) {
  const engine::Vec3 now = target.localScale();
  // From zero to now x multiplier1, then to now x multiplier2: a scale of 2 with 1.5 and 0.5 runs
  // 0, 3, 1.
  return launch<Actions::Bounce>(target, now * multiplier1, now * multiplier2, duration1, duration2, delay,
                                 std::move(_easeMethod), std::move(onComplete), /*isFrom0=*/true);
}

// ---- Shakes ----

engine::RoutineHandle VorlanTools::Shaking(engine::Transform& target, const engine::Vec3& axes, float intensity,
                                           int nbrOfShake, float totalDuration, float delay, EaseMethod _easeMethod,
                                           Callback onComplete) {
  // The single intensity is spread over the three components and axes then weights them: axes (0,
  // 0, 1) with intensity 10 swings by 10 degrees about Z and not at all about X and Y.
  return Shaking(target, axes, engine::Vec3(intensity), nbrOfShake, totalDuration, delay, std::move(_easeMethod),
                 std::move(onComplete));
}

engine::RoutineHandle VorlanTools::Shaking(engine::Transform& target, const engine::Vec3& axes,
                                           const engine::Vec3& intensity, int nbrOfShake, float totalDuration,
                                           float delay, EaseMethod _easeMethod, Callback onComplete) {
  // Each axis has its own strength, multiplied by its component in axes: (1, 0.5, 0) with (10, 20,
  // 30) gives a swing of (10, 10, 0) degrees. totalDuration covers the whole series of shakes, not
  // one of them.
  return launch<Actions::Shaking>(target, axes, intensity, nbrOfShake, totalDuration, delay, std::move(_easeMethod),
                                  std::move(onComplete));
}

engine::RoutineHandle VorlanTools::ShakingUI(engine::Transform& target, float intensity, int nbrOfShake,
                                             float totalDuration, float delay, EaseMethod _easeMethod,
                                             Callback onComplete) {
  // No RectTransform is looked for, unlike in the other UI methods, so this form neither logs a
  // refusal nor returns early.
  return launch<Actions::ShakingUI>(target, intensity, nbrOfShake, totalDuration, delay, std::move(_easeMethod),
                                    std::move(onComplete));
}

// ---- UI elements ----

engine::RoutineHandle VorlanTools::PositionUI(engine::Transform& target, const engine::Vec2& endValue, float duration,
                                              float delay, EaseMethod _easeMethod, Callback onComplete) {
  engine::ui::RectTransform* element = uiElementOf(target);
  // The refusal comes before anything is built, so onComplete is not called and the returned
  // handle is empty.
  if (!element) return {};
  // The operation gets the RectTransform and not the plain transform, because it animates the
  // anchored position.
  return launch<Actions::PositionUI>(*element, endValue, duration, delay, std::move(_easeMethod),
                                     std::move(onComplete));
}

engine::RoutineHandle VorlanTools::PositionUI(engine::Transform& target, const engine::Vec2& startValue,
                                              const engine::Vec2& endValue, float duration, float delay,
                                              EaseMethod _easeMethod, Callback onComplete) {
  engine::ui::RectTransform* element = uiElementOf(target);
  if (!element) return {};
  // startValue and endValue are both anchored positions. The element lookup must come first, since
  // the operation reads its target while being built, before startValue replaces that reading.
  return launchFrom<Actions::PositionUI>(startValue, *element, endValue, duration, delay, std::move(_easeMethod),
                                         std::move(onComplete));
}

engine::RoutineHandle VorlanTools::PositionAddUI(engine::Transform& target, const engine::Vec3& endValue,
                                                 float duration, float delay, EaseMethod _easeMethod,
                                                 Callback onComplete) {
  engine::ui::RectTransform* element = uiElementOf(target);
  if (!element) return {};
  // The offset arrives as three components but only x and y count: an element at (10, 20) given
  // (5, -5, 9) ends at (15, 15).
  return launch<Actions::PositionUI>(*element, engine::Vec2(endValue.x, endValue.y), duration, delay,
                                     std::move(_easeMethod), std::move(onComplete), /*isAdd=*/true);
}

engine::RoutineHandle VorlanTools::EulerUI(engine::Transform& target, float endValue, float duration, float delay,
                                           EaseMethod _easeMethod, Callback onComplete) {
  // The RectTransform serves only as a condition here. The operation works on the transform
  // itself, because it turns the local rotation and not a property of the layout.
  if (!uiElementOf(target)) return {};
  return launch<Actions::RotationUI>(target, endValue, duration, delay, std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::EulerUI(engine::Transform& target, float startValue, float endValue, float duration,
                                           float delay, EaseMethod _easeMethod, Callback onComplete) {
  if (!uiElementOf(target)) return {};
  // The end is passed in degrees but the start has to be a full rotation, because that is what
  // setStartValue replaces. Hence the conversion for startValue alone, with the angle placed on Z.
  return launchFrom<Actions::RotationUI>(euler(engine::Vec3(0.0f, 0.0f, startValue)), target, endValue, duration, delay,
                                         std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::EulerAddUI(engine::Transform& target, float endValue, float duration, float delay,
                                              EaseMethod _easeMethod, Callback onComplete) {
  if (!uiElementOf(target)) return {};
  // endValue is an added turn: an element at 30 degrees about Z given 45 ends at 75.
  return launch<Actions::RotationUI>(target, endValue, duration, delay, std::move(_easeMethod), std::move(onComplete),
                                     /*isAdd=*/true);
}

// ---- Material colour ----

engine::RoutineHandle VorlanTools::OpacityMaterial(engine::Transform& target, float opacity, float duration,
                                                   float delay, EaseMethod _easeMethod, Callback onComplete) {
  // The colour the operation will read as its start, with the new alpha: r, g and b stay. Without a renderer the
  // operation reports it and ends at once, so the end does not matter.
  auto* renderer = target.getComponent<engine::MeshRenderer>();
  // The colour is read at the call, so a later change of r, g or b by other code during the delay
  // is not taken over into the end colour.
  const engine::Color now = renderer ? renderer->material().color() : engine::Color::white();
  return launch<Actions::ColorMaterial>(target, withAlpha(now, opacity), duration, delay, std::move(_easeMethod),
                                        std::move(onComplete));
}

engine::RoutineHandle VorlanTools::ColorMaterial(engine::Transform& target, const engine::Color& endValue,
                                                 float duration, float delay, EaseMethod _easeMethod,
                                                 Callback onComplete) {
  // No renderer is looked for here and there is no early return, so unlike the image methods a
  // handle from the host comes back even when the operation ends at once.
  return launch<Actions::ColorMaterial>(target, endValue, duration, delay, std::move(_easeMethod),
                                        std::move(onComplete));
}

engine::RoutineHandle VorlanTools::ColorMaterial(engine::Transform& target, const engine::Color& startValue,
                                                 const engine::Color& endValue, float totalDuration, float delay,
                                                 EaseMethod _easeMethod, Callback onComplete) {
  // startValue replaces the whole colour read from the material, alpha included, so a fade-in
  // needs its starting alpha given there.
  return launchFrom<Actions::ColorMaterial>(startValue, target, endValue, totalDuration, delay, std::move(_easeMethod),
                                            std::move(onComplete));
}

// ---- Image, sprite and text colour ----

engine::RoutineHandle VorlanTools::OpacityImageUI(engine::Transform& target, float opacity, float duration, float delay,
                                                  EaseMethod _easeMethod, Callback onComplete) {
  // The end colour depends on the component found, so it is passed as a function:
  // colorImageOperation calls it with the current colour, and only the alpha is swapped for
  // opacity.
  auto operation = colorImageOperation(
      target, [opacity](const engine::Color& now) { return withAlpha(now, opacity); }, duration, delay,
      std::move(_easeMethod), std::move(onComplete));
  // The failure has already been logged by colorImageOperation, so only the empty handle remains
  // to be returned.
  if (!operation) return {};
  return start(operation);
}

engine::RoutineHandle VorlanTools::ColorImageUI(engine::Transform& target, const engine::Color& endValue,
                                                float duration, float delay, EaseMethod _easeMethod,
                                                Callback onComplete) {
  // The current colour is ignored. Capturing endValue by reference is enough because
  // colorImageOperation calls the function before returning and does not keep it.
  auto operation = colorImageOperation(
      target, [&endValue](const engine::Color&) { return endValue; }, duration, delay, std::move(_easeMethod),
      std::move(onComplete));
  if (!operation) return {};
  return start(operation);
}

engine::RoutineHandle VorlanTools::ColorImageUI(engine::Transform& target, const engine::Color& startValue,
                                                const engine::Color& endValue, float duration, float delay,
                                                EaseMethod _easeMethod, Callback onComplete) {
  auto operation = colorImageOperation(
      target, [&endValue](const engine::Color&) { return endValue; }, duration, delay, std::move(_easeMethod),
      std::move(onComplete));
  if (!operation) return {};
  // launchFrom does not fit here, since the component is chosen at run time and there may be no
  // operation at all. The order is the same though: null test, start value, then start.
  operation->setStartValue(startValue);
  return start(operation);
}

// ---- Gradients ----

engine::RoutineHandle VorlanTools::GradientImageUI(engine::Transform& target, const engine::Gradient& gradient,
                                                   float delay, Callback onComplete,
                                                   Actions::GradientType gradientType) {
  // The image is preferred over the sprite renderer, as for colours, but a text label is not
  // considered. There is no duration or easing to pass, because the keys of the gradient set the
  // pace.
  if (auto* image = target.getComponent<engine::ui::Image>()) {
    return launch<Actions::GradientUI>(*image, gradient, gradientType, delay, std::move(onComplete));
  }
  if (auto* sprite = target.getComponent<engine::SpriteRenderer>()) {
    return launch<Actions::GradientUI>(*sprite, gradient, gradientType, delay, std::move(onComplete));
  }
  engine::log::error(kNotImage);
  // Without a component no operation exists, so the callback does not run and the handle is empty.
  return {};
}

std::optional<engine::render::Material> VorlanTools::GradientMaterialCreator(const engine::Gradient& gradient,
                                                                             Actions::GradientType gradientType) {
  // The creator is a temporary that does its work within this expression, so there is nothing to
  // cancel. The caller receives the material and must test the optional before using it.
  return Actions::GradientCreator(gradient, gradientType).ExecuteReturn();
}

// ---- Image fill ----

engine::RoutineHandle VorlanTools::FillImageUI(engine::Transform& target, float duration, float delay,
                                               EaseMethod _easeMethod, Callback onComplete) {
  // The fixed range means that an image already partly filled drops to the beginning at the first
  // step. A fill that should continue from its present amount needs the form with startValue.
  return FillImageUI(target, 0.0f, 1.0f, duration, delay, std::move(_easeMethod), std::move(onComplete));
}

engine::RoutineHandle VorlanTools::FillImageUI(engine::Transform& target, float startValue, float endValue,
                                               float duration, float delay, EaseMethod _easeMethod,
                                               Callback onComplete) {
  engine::ui::Image* image = imageOf(target);
  if (!image) return {};
  // Both ends are constructor arguments, so launchFrom is not needed. With linear easing, a run
  // from 0.25 to 0.75 stands at 0.5 when the progress is one half.
  return launch<Actions::FillImageUI>(*image, startValue, endValue, duration, delay, std::move(_easeMethod),
                                      std::move(onComplete));
}

// ---- Plain values ----

engine::RoutineHandle VorlanTools::Interp(std::function<void(float)> callBack, float startValue, float endValue,
                                          float duration, float delay, EaseMethod _easeMethod, Callback onComplete) {
  // callBack receives a number at the steps, onComplete runs once at the end: from 0 to 10 with
  // linear easing, a progress of 0.25 hands over 2.5. No target is passed in, so whatever callBack
  // captures has to stay valid until the routine ends or is stopped.
  return launch<Actions::Interpolation>(startValue, endValue, duration, delay, std::move(callBack),
                                        std::move(_easeMethod), std::move(onComplete));
}

}  // namespace VorlanLibrary::Core
