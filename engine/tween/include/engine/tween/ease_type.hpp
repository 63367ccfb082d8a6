#pragma once
// The eases a tween can be given by name (authored data), and the function behind each. Code may pass any
// float(float) function instead.
namespace engine::tween {

using EaseFunction = float (*)(float);

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default of every tween
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,
};

// The function of an ease; an unknown value gives the default, OutQuad.
EaseFunction easeFunction(Ease ease);

}  // namespace engine::tween
