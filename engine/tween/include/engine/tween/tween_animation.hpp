#pragma once
// TweenAnimation: a tween set up from authored data on its own scene object (a pickup that pulses, a sign that
// bobs, a panel that fades in).
//
// Kinds:
// - ScalePunch: the local scale swings about its value at the start by up to `amount` (per axis), `vibrato`
//   half-waves fading out linearly, and ends exactly where it began.
// - Color:      the colour of the first sibling component that is a ColorTweenTarget, from its colour at the
//               start to `color`. Without such a component an error is logged and no tween is made.
// - MoveBy:     the local position from its value at the start to that value + `amount`.
//
// The tween is made once, at the component's start (before its first frame), or by an earlier play(). With
// autoPlay it runs at once; otherwise it waits, paused, for play(). Its target is the transform (the colour
// component for Color) and its id the scene object.
// - play(): plays the paused tweens whose target or id is this scene object (makes ours first if it was not
//   made yet).
// - kill(): kills, without completing, every tween targeting this scene object, and drops our reference. After a
//   kill, or after a completion with autoKill, nothing is left to play: play() does nothing.
// Destroying the component or its object kills its tween.
#include "engine/math/color.hpp"
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/tween/ease_type.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/tween/tween_runner.hpp"

namespace engine::tween {

enum class TweenKind { ScalePunch, Color, MoveBy };

class TweenAnimation : public Component {
 public:
  // ---- Authored fields ----
  TweenKind kind = TweenKind::MoveBy;
  Vec3 amount{0.0f, 1.0f, 0.0f};  // ScalePunch: the largest swing of the scale; MoveBy: the offset (parent space)
  Color color = Color::white();   // Color: the end colour
  int vibrato = 10;               // ScalePunch: half-waves over the duration, at least 1
  float duration = 1.0f;          // seconds per loop
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;
  bool autoKill = true;

  void play();
  void kill();
  // The tween this component made, while it is alive.
  TweenHandle tween() const { return tween_; }
  bool hasTween() const;

  void onStart() override;
  void onDestroy() override;

 private:
  void createTween(bool playNow);

  TweenHandle tween_;
  bool made_ = false;  // a tween was made (or refused) once: never again
};

}  // namespace engine::tween
