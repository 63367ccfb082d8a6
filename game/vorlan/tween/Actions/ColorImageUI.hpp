#pragma once
// Fades the colour of one of three kinds of target: a UI image, a sprite renderer or a UI text label. Each step
// writes start + k (end - start) on every channel, with k the eased progress cut to [0, 1]. Exactly one target is
// set, by the constructor used.
#include "engine/math/color.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/vorlan/tween/CallbackChain.hpp"
#include "game/vorlan/tween/IVorlanOperation.hpp"
#include "game/vorlan/tween/VorlanOperation.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core::Actions {  // NOLINT(readability-identifier-naming)

class ColorImageUI : public VorlanOperation, public IVorlanOperation {
 public:
  // The start is the target's colour now.
  ColorImageUI(engine::ui::Image& _target, const engine::Color& _endValue, float _duration, float _delay = 0.0f,
               EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr);
  ColorImageUI(engine::SpriteRenderer& _target, const engine::Color& _endValue, float _duration, float _delay = 0.0f,
               EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr);
  ColorImageUI(engine::ui::Text& _target, const engine::Color& _endValue, float _duration, float _delay = 0.0f,
               EaseMethod _easingMethod = nullptr, Callback _onComplete = nullptr);

  engine::Color startValue() const { return startValue_; }
  // Changes where the operation starts from; the target is not touched until the next step.
  void setStartValue(const engine::Color& value) { startValue_ = value; }

  // Called once, after the end colour is written. Stopped operations never call it.
  CallbackChain OnComplete;

  // The one set target; the other two are null (and so is the set one once it is destroyed).
  engine::ui::Image* target() const { return target_.get(); }
  engine::SpriteRenderer* target2() const { return target2_.get(); }
  engine::ui::Text* target3() const { return target3_.get(); }
  engine::Color endValue() const { return endValue_; }
  // Seconds of game time.
  float duration() const { return duration_; }
  float delay() const { return delay_; }

  engine::Routine Execute() override;
  engine::Color StepValue(float eased) const { return engine::lerpUnclamped(startValue_, endValue_, Clamp01(eased)); }

 private:
  ColorImageUI(const engine::Color& start, const engine::Color& _endValue, float _duration, float _delay,
               EaseMethod _easingMethod, Callback _onComplete);

  friend class VorlanOperation;  // RunSteps drives the hooks below
  bool HasTarget() const;
  void WriteEnd() { Write(endValue_); }
  void WriteStep(float eased) { Write(StepValue(eased)); }
  // To the image if it was set, else the sprite renderer if it was set, else the text label.
  void Write(const engine::Color& value) const;

  engine::Color startValue_;
  engine::Ref<engine::ui::Image> target_;
  engine::Ref<engine::SpriteRenderer> target2_;
  engine::Ref<engine::ui::Text> target3_;
  engine::Color endValue_;
  float duration_;
  float delay_;
};

}  // namespace VorlanLibrary::Core::Actions
