/*
 * Builds one tween from authored fields and hands it to the runner, on start or at the first
 * play(). The tween carries the scene object as its id and the component it changes as its target,
 * so it can be found through either and ends when either dies. Its start hook reads the current
 * value and its apply hook writes values relative to that reading, through state both hooks share.
 * The end of the code gives the enum names and registers the authored fields.
 */
#include "engine/tween/tween_animation.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/tween/color_target.hpp"
#include "engine/tween/register_types.hpp"
#include "engine/tween/spline_path.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/tweens.hpp"

namespace engine::tween {

namespace {

constexpr float kPi = 3.14159265358979f;

// The transform's value at the tween's start, captured by its start hook.
struct Captured {
  Ref<Transform> transform;
  Vec3 base{0.0f};
};

}  // namespace

// Asks through existing(), so the question never creates a runner. A finished tween that is not
// auto-killed still counts.
bool TweenAnimation::hasTween() const {
  const TweenRunner* runner = TweenRunner::existing();
  return runner && runner->isActive(tween_);
}

// With autoPlay off the tween is still made, but paused until play() is called.
void TweenAnimation::onStart() {
  if (!made_) createTween(autoPlay);
}

void TweenAnimation::play() {
  if (!made_) {
    createTween(true);
    return;
  }
  // Resumes every paused, unfinished tween of the scene object, including those made by other
  // code, not just tween_.
  playTweensOf(sceneObject());
}

void TweenAnimation::kill() {
  made_ = true;  // nothing is made after a kill
  // Reaches all tweens of the scene object and its components, not only this one. They stop where
  // they are, without onComplete.
  killTweensOf(sceneObject(), false);
  tween_ = {};
}

void TweenAnimation::onDestroy() { kill(); }

void TweenAnimation::createTween(bool playNow) {
  // Set before anything can fail, so a colour tween that finds no target is not tried again by a
  // later play().
  made_ = true;
  TweenDefinition definition;
  definition.id = Ref<Object>(&sceneObject());
  definition.duration = duration;
  definition.delay = delay;
  definition.ease = easeFunction(ease);
  definition.loops = loops;
  definition.loopType = loopType;
  definition.autoPlay = playNow;
  definition.autoKill = autoKill;

  // Shared because start writes the base and apply reads it; separate copies in the two hooks
  // would leave apply with a zero base.
  auto captured = std::make_shared<Captured>();
  captured->transform = &transform();
  switch (kind) {
    case TweenKind::MoveBy: {
      definition.target = Ref<Object>(&transform());
      // The base is read when the tween starts, after its delay, so movement during the delay is
      // kept. It runs once per tween, so each loop begins from the same base.
      definition.start = [captured] {
        if (captured->transform) captured->base = captured->transform->localPosition();
      };
      // The offset is copied here, so changing amount later does not affect a tween already made.
      // With OutBack, eased passes 1 and the object briefly overshoots the offset.
      definition.apply = [captured, offset = amount](float eased) {
        if (captured->transform) captured->transform->setLocalPosition(captured->base + eased * offset);
      };
      break;
    }
    case TweenKind::ScalePunch: {
      definition.target = Ref<Object>(&transform());
      definition.start = [captured] {
        if (captured->transform) captured->base = captured->transform->localScale();
      };
      // At least one half wave, since zero would leave the scale unmoved. With vibrato 3 and eased
      // 0.5 the swing is sin(1.5 * pi) * 0.5 = -0.5, so half of amount is taken off the base
      // scale.
      const float halfWaves = static_cast<float>(vibrato < 1 ? 1 : vibrato);
      definition.apply = [captured, punch = amount, halfWaves](float eased) {
        if (!captured->transform) return;
        // e = 1 (and e = 0) are back at the base exactly.
        const float swing = eased >= 1.0f || eased <= 0.0f ? 0.0f : std::sin(kPi * halfWaves * eased) * (1.0f - eased);
        captured->transform->setLocalScale(captured->base + swing * punch);
      };
      break;
    }
    case TweenKind::Color: {
      ColorTweenTarget* colorTarget = nullptr;
      Component* owner = nullptr;
      for (const auto& component : sceneObject().components()) {
        // The first live component that offers a colour wins, so component order decides when
        // there are several.
        if (auto* candidate = dynamic_cast<ColorTweenTarget*>(component.get()); candidate && component->alive()) {
          colorTarget = candidate;
          owner = component.get();
          break;
        }
      }
      if (!colorTarget) {
        log::error("TweenAnimation on " + sceneObject().describe() +
                   ": a colour tween needs a component with a colour on the same object; none found");
        // No tween is added, and tween_ stays as it was.
        return;
      }
      definition.target = Ref<Object>(owner);
      struct ColorState {
        Ref<Component> owner;
        ColorTweenTarget* target;  // valid while owner is alive
        Color from;
      };
      // The raw target pointer is another view of the owner component, so both hooks test owner
      // before using it.
      auto state = std::make_shared<ColorState>(ColorState{owner, colorTarget, {}});
      definition.start = [state] {
        if (state->owner) state->from = state->target->tweenColor();
      };
      definition.apply = [state, to = color](float eased) {
        if (state->owner) state->target->setTweenColor(lerpUnclamped(state->from, to, eased));
      };
      break;
    }
  }
  // Creates the runner if the world has none. The first step comes on a later frame, even when
  // playing.
  tween_ = TweenRunner::instance().add(std::move(definition));
}

}  // namespace engine::tween

template <>
struct engine::EnumNames<engine::tween::TweenKind> {
  // The count is written out: a row missing from the list would compile and leave an entry with a
  // null name, so change both together.
  static constexpr std::array<std::pair<engine::tween::TweenKind, const char*>, 3> names{{
      {engine::tween::TweenKind::ScalePunch, "ScalePunch"},
      {engine::tween::TweenKind::Color, "Color"},
      {engine::tween::TweenKind::MoveBy, "MoveBy"},
  }};
};

template <>
struct engine::EnumNames<engine::tween::LoopType> {
  static constexpr std::array<std::pair<engine::tween::LoopType, const char*>, 2> names{{
      {engine::tween::LoopType::Restart, "Restart"},
      {engine::tween::LoopType::Yoyo, "Yoyo"},
  }};
};

template <>
struct engine::EnumNames<engine::tween::Ease> {
  // Holds the same eleven values as the cases of easeFunction; a new curve needs an entry in both
  // places.
  static constexpr std::array<std::pair<engine::tween::Ease, const char*>, 11> names{{
      {engine::tween::Ease::Linear, "Linear"},
      {engine::tween::Ease::InQuad, "InQuad"},
      {engine::tween::Ease::OutQuad, "OutQuad"},
      {engine::tween::Ease::InOutQuad, "InOutQuad"},
      {engine::tween::Ease::InCubic, "InCubic"},
      {engine::tween::Ease::OutCubic, "OutCubic"},
      {engine::tween::Ease::InOutCubic, "InOutCubic"},
      {engine::tween::Ease::InSine, "InSine"},
      {engine::tween::Ease::OutSine, "OutSine"},
      {engine::tween::Ease::InOutSine, "InOutSine"},
      {engine::tween::Ease::OutBack, "OutBack"},
  }};
};

namespace engine::tween {

// The module's authored types: the path, the runner and the authored tween (whose enum names are above).
void registerTypes(TypeRegistry& registry) {
  // The strings are spelled apart from the members, so renaming a member does not change its
  // registered name.
  registerType<engine::SplinePath>(registry, "SplinePath", [](auto& t) {
    t.field("points", &engine::SplinePath::points);
    t.field("closed", &engine::SplinePath::closed);
    t.field("resolution", &engine::SplinePath::resolution);
  });
  registerType<engine::tween::TweenRunner>(registry, "engine.tween.TweenRunner");
  registerType<engine::tween::TweenAnimation>(registry, "engine.tween.TweenAnimation", [](auto& t) {
    t.field("kind", &engine::tween::TweenAnimation::kind);
    t.field("amount", &engine::tween::TweenAnimation::amount);
    t.field("color", &engine::tween::TweenAnimation::color);
    t.field("vibrato", &engine::tween::TweenAnimation::vibrato);
    t.field("duration", &engine::tween::TweenAnimation::duration);
    t.field("delay", &engine::tween::TweenAnimation::delay);
    t.field("ease", &engine::tween::TweenAnimation::ease);
    t.field("loops", &engine::tween::TweenAnimation::loops);
    t.field("loopType", &engine::tween::TweenAnimation::loopType);
    t.field("autoPlay", &engine::tween::TweenAnimation::autoPlay);
    t.field("autoKill", &engine::tween::TweenAnimation::autoKill);
  });
}

}  // namespace engine::tween
