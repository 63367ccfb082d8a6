#pragma once
// The tween library's front door: each method builds one operation, starts its step routine on the hidden host
// (CoroutineInstance) and returns the routine's handle, which CoroutineInstance::StopOne cancels.
//
//   RoutineHandle move = VorlanTools::Position(transform, Vec3(0, 0, 5), 2.0f, 0.0f, std::nullopt, nullptr,
//                                              [] { log::info("arrived"); });
//   CoroutineInstance::StopOne(move);   // stays where it is, "arrived" is never written
//
// Shared contract:
// - Values are read from the target at the call (start values, the base of the Add and Multiply forms), never
//   when a delay ends. The forms taking a startValue build the operation as the plain form does, then replace
//   its start value; the target is not moved at the call.
// - With no delay the first step runs inside the call, so the target has moved by one frame's share when the
//   call returns. Durations and delays are seconds of game time (they stop while the time scale is 0).
// - Each step adds frame time / duration to the progress in single precision and interpolates while the progress
//   before the step is below 1: about duration / frame time frames, with rounding deciding at the edges (at 60 fps
//   a 1 s move takes 61, 60 sixtieths adding up to just under 1). Then it writes its exact end value and calls
//   onComplete on the next frame. A stopped operation never calls back; a destroyed target ends
//   its operation at the next step without a value or a callback.
// - Euler angles are degrees, turned into rotations by the runtime's convention. The Add forms of rotations
//   compose R(endValue) x start: the start orientation, then the added turn about the parent's (local forms) or
//   the world's axes.
// - An empty ease is linear; an empty onComplete is none.
// - Several operations on the same property all write every frame; the last resumed wins.
// - The UI, image and gradient methods first look for their component on the target. When it is missing they log
//   "Le composant n'est pas un élément d'UI" (UI elements: a RectTransform) or "Le composant n'est pas une image"
//   (images), build nothing and return a null handle (isNull()): callers that keep the handle must accept none.
#include <functional>
#include <optional>

#include "engine/math/color.hpp"
#include "engine/math/types.hpp"
#include "engine/render/components/gradient.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/scene/routine.hpp"
#include "engine/scene/transform.hpp"
#include "game/vorlan/tween/Actions/GradientMaterial.hpp"
#include "game/vorlan/tween/BezierCurve.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"
#include "game/vorlan/tween/VorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core {  // NOLINT(readability-identifier-naming)

class VorlanTools {
 public:
  using EaseMethod = VorlanOperation::EaseMethod;
  using Curve = std::optional<MathTools::BezierCurve>;
  VorlanTools() = delete;

  // ---- Position in the parent's space ----
  static engine::RoutineHandle LocalPosition(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                             float delay = 0.0f, Curve _bezierCurve = std::nullopt,
                                             EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  static engine::RoutineHandle LocalPosition(engine::Transform& target, const engine::Vec3& startValue,
                                             const engine::Vec3& endValue, float duration, float delay = 0.0f,
                                             Curve _bezierCurve = std::nullopt, EaseMethod _easeMethod = nullptr,
                                             Callback onComplete = nullptr);
  // To the local position now + endValue.
  static engine::RoutineHandle LocalPositionAdd(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                                float delay = 0.0f, Curve _bezierCurve = std::nullopt,
                                                EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);

  // ---- World position ----
  static engine::RoutineHandle Position(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                        float delay = 0.0f, Curve _bezierCurve = std::nullopt,
                                        EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  static engine::RoutineHandle Position(engine::Transform& target, const engine::Vec3& startValue,
                                        const engine::Vec3& endValue, float duration, float delay = 0.0f,
                                        Curve _bezierCurve = std::nullopt, EaseMethod _easeMethod = nullptr,
                                        Callback onComplete = nullptr);
  // To the world position now + endValue.
  static engine::RoutineHandle PositionAdd(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                           float delay = 0.0f, Curve _bezierCurve = std::nullopt,
                                           EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);

  // ---- Local rotation, Euler angles in degrees ----
  static engine::RoutineHandle LocalEuler(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                          float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                          Callback onComplete = nullptr);
  static engine::RoutineHandle LocalEuler(engine::Transform& target, const engine::Vec3& startValue,
                                          const engine::Vec3& endValue, float duration, float delay = 0.0f,
                                          EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  // To R(endValue) x local rotation now.
  static engine::RoutineHandle LocalEulerAdd(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                             float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                             Callback onComplete = nullptr);

  // ---- World rotation, Euler angles in degrees ----
  static engine::RoutineHandle Euler(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                     float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                     Callback onComplete = nullptr);
  static engine::RoutineHandle Euler(engine::Transform& target, const engine::Vec3& startValue,
                                     const engine::Vec3& endValue, float duration, float delay = 0.0f,
                                     EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  // To R(endValue) x world rotation now.
  static engine::RoutineHandle EulerAdd(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                        float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                        Callback onComplete = nullptr);

  // ---- Local scale ----
  static engine::RoutineHandle Scale(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                     float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                     Callback onComplete = nullptr);
  static engine::RoutineHandle Scale(engine::Transform& target, const engine::Vec3& startValue,
                                     const engine::Vec3& endValue, float duration, float delay = 0.0f,
                                     EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  // To the local scale now x multiplier.
  static engine::RoutineHandle ScaleMultiply(engine::Transform& target, float multiplier, float duration,
                                             float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                             Callback onComplete = nullptr);
  // To 0.001 on each axis (not 0, which would make the transform singular). With disableObject the target's scene
  // object is deactivated after onComplete has run (not when the operation is stopped).
  static engine::RoutineHandle ScaleTo0(engine::Transform& target, float duration, float delay = 0.0f,
                                        bool disableObject = true, EaseMethod _easeMethod = nullptr,
                                        Callback onComplete = nullptr);

  // ---- Bounce: local scale out to value1, then on to value2 (the scale now when not given) ----
  static engine::RoutineHandle Bounce(engine::Transform& target, const engine::Vec3& value1, float duration1,
                                      float duration2, float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                      Callback onComplete = nullptr);
  static engine::RoutineHandle Bounce(engine::Transform& target, const engine::Vec3& value1, const engine::Vec3& value2,
                                      float duration1, float duration2, float delay = 0.0f,
                                      EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  // From zero scale; activates the target's scene object if it is inactive (after reading its scale). During a
  // delay the object shows at its old scale.
  static engine::RoutineHandle BounceFrom0(engine::Transform& target, const engine::Vec3& value1, float duration1,
                                           float duration2, float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                           Callback onComplete = nullptr);
  static engine::RoutineHandle BounceFrom0(engine::Transform& target, const engine::Vec3& value1,
                                           const engine::Vec3& value2, float duration1, float duration2,
                                           float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                           Callback onComplete = nullptr);
  // value1 = scale now x multiplier1; value2 = scale now (x multiplier2).
  static engine::RoutineHandle BounceMultiply(engine::Transform& target, float multiplier1, float duration1,
                                              float duration2, float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                              Callback onComplete = nullptr);
  // Four numbers would fit both forms, so this one takes its delay without a default.
  static engine::RoutineHandle BounceMultiply(engine::Transform& target, float multiplier1, float multiplier2,
                                              float duration1, float duration2, float delay,
                                              EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  // As BounceMultiply from zero scale; leaves an inactive scene object inactive.
  static engine::RoutineHandle BounceMultiplyFrom0(engine::Transform& target, float multiplier1, float duration1,
                                                   float duration2, float delay = 0.0f,
                                                   EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  static engine::RoutineHandle BounceMultiplyFrom0(engine::Transform& target, float multiplier1, float multiplier2,
                                                   float duration1, float duration2, float delay,
                                                   EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);

  // ---- Shakes of the local rotation (see Actions/Shaking.hpp); counts below 1 shake once ----
  // Swing of Euler angles axes x intensity (degrees) on each axis.
  static engine::RoutineHandle Shaking(engine::Transform& target, const engine::Vec3& axes, float intensity,
                                       int nbrOfShake, float totalDuration, float delay = 0.0f,
                                       EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  static engine::RoutineHandle Shaking(engine::Transform& target, const engine::Vec3& axes,
                                       const engine::Vec3& intensity, int nbrOfShake, float totalDuration,
                                       float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                       Callback onComplete = nullptr);
  // Swing of intensity degrees about Z, on any transform.
  static engine::RoutineHandle ShakingUI(engine::Transform& target, float intensity, int nbrOfShake,
                                         float totalDuration, float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                         Callback onComplete = nullptr);

  // ---- UI elements: the anchored position and the turn in the screen plane (need a RectTransform) ----
  static engine::RoutineHandle PositionUI(engine::Transform& target, const engine::Vec2& endValue, float duration,
                                          float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                          Callback onComplete = nullptr);
  static engine::RoutineHandle PositionUI(engine::Transform& target, const engine::Vec2& startValue,
                                          const engine::Vec2& endValue, float duration, float delay = 0.0f,
                                          EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  // To the anchored position now + (x, y) of endValue; its z is ignored.
  static engine::RoutineHandle PositionAddUI(engine::Transform& target, const engine::Vec3& endValue, float duration,
                                             float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                             Callback onComplete = nullptr);
  // The local rotation now to R(0, 0, endValue), degrees about Z.
  static engine::RoutineHandle EulerUI(engine::Transform& target, float endValue, float duration, float delay = 0.0f,
                                       EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  // From R(0, 0, startValue). Four numbers would fit both forms, so this one takes its delay without a default.
  static engine::RoutineHandle EulerUI(engine::Transform& target, float startValue, float endValue, float duration,
                                       float delay, EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  // To R(0, 0, endValue) x local rotation now.
  static engine::RoutineHandle EulerAddUI(engine::Transform& target, float endValue, float duration, float delay = 0.0f,
                                          EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);

  // ---- The main colour of a mesh renderer's own material ----
  // The target must carry a MeshRenderer (not looked for here; see Actions/ColorMaterial.hpp).
  // To the colour now with its alpha replaced by opacity.
  static engine::RoutineHandle OpacityMaterial(engine::Transform& target, float opacity, float duration,
                                               float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                               Callback onComplete = nullptr);
  static engine::RoutineHandle ColorMaterial(engine::Transform& target, const engine::Color& endValue, float duration,
                                             float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                             Callback onComplete = nullptr);
  static engine::RoutineHandle ColorMaterial(engine::Transform& target, const engine::Color& startValue,
                                             const engine::Color& endValue, float totalDuration, float delay = 0.0f,
                                             EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);

  // ---- The colour of a UI image, else a sprite renderer, else a UI text label on the target ----
  // To the colour now with its alpha replaced by opacity (r, g and b stay).
  static engine::RoutineHandle OpacityImageUI(engine::Transform& target, float opacity, float duration,
                                              float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                              Callback onComplete = nullptr);
  static engine::RoutineHandle ColorImageUI(engine::Transform& target, const engine::Color& endValue, float duration,
                                            float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                            Callback onComplete = nullptr);
  static engine::RoutineHandle ColorImageUI(engine::Transform& target, const engine::Color& startValue,
                                            const engine::Color& endValue, float duration, float delay = 0.0f,
                                            EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);

  // ---- Gradients (see Actions/GradientUI.hpp and Actions/GradientCreator.hpp) ----
  // Gives a UI image, else a sprite renderer on the target, a material made from gradient, one colour key per
  // frame after the delay.
  static engine::RoutineHandle GradientImageUI(engine::Transform& target, const engine::Gradient& gradient,
                                               float delay = 0.0f, Callback onComplete = nullptr,
                                               Actions::GradientType gradientType = Actions::GradientType::LinearAlpha);
  // A new gradient material at once; no routine. None only for a type other than the three.
  static std::optional<engine::render::Material> GradientMaterialCreator(
      const engine::Gradient& gradient, Actions::GradientType gradientType = Actions::GradientType::LinearAlpha);

  // ---- The fill amount of a UI image ----
  // Always from 0 to 1, whatever the fill amount now.
  static engine::RoutineHandle FillImageUI(engine::Transform& target, float duration, float delay = 0.0f,
                                           EaseMethod _easeMethod = nullptr, Callback onComplete = nullptr);
  static engine::RoutineHandle FillImageUI(engine::Transform& target, float startValue, float endValue, float duration,
                                           float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                           Callback onComplete = nullptr);

  // ---- A plain number handed to callBack at every step ----
  static engine::RoutineHandle Interp(std::function<void(float)> callBack, float startValue, float endValue,
                                      float duration, float delay = 0.0f, EaseMethod _easeMethod = nullptr,
                                      Callback onComplete = nullptr);
};

}  // namespace VorlanLibrary::Core
