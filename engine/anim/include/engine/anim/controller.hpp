#pragma once
// The authored form of an animation controller: named states in layers, each playing a procedural clip;
// named booleans; transitions between states guarded by those booleans. The same records serve a controller
// written inline in a scene or template and a shared data asset (AnimatorController) under content/resources/.
//
//   {"type": "AnimatorController", "name": "BossController", "fields": {
//     "entryState": "Idle",
//     "parameters":  [{"name": "CanWalk", "value": false}],
//     "states":      [{"name": "Idle", "clip": "Idle"},
//                     {"name": "BossWalk", "clip": "BossWalk", "speed": 1.2, "parameters": {"amplitude": 25}},
//                     {"name": "Jump", "clip": "Jump"}],
//     "transitions": [{"from": "Idle", "to": "BossWalk", "conditions": [{"parameter": "CanWalk", "value": true}]},
//                     {"from": "BossWalk", "to": "Idle", "conditions": [{"parameter": "CanWalk", "value": false}]}]}}
//
// Layers run in order; a later layer's clip overrides the bones it names. Problems in the data (an unknown
// state in a transition, a duplicate state name, a condition on an undeclared boolean) are reported once when
// the controller is first used, and the offending entry is dropped (an undeclared boolean is declared, false).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/data/data_asset.hpp"

namespace engine::anim {

namespace detail {
class CompiledController;
}

// A named boolean and its value when an animator starts.
struct AnimationParameter {
  std::string name;
  bool value = false;
};

struct TransitionCondition {
  std::string parameter;
  bool value = true;  // the transition may fire while the boolean has this value
};

struct AnimationTransition {
  // A state name, plain or "layer.state"; "*" leaves any state of the target's layer (but not the target).
  std::string from;
  std::string to;
  // All must hold. None: the transition fires as soon as its source state is current.
  std::vector<TransitionCondition> conditions;
  // Cross-fade, seconds at speed 1; 0 switches at once. A fade in progress is not interrupted by transitions.
  float duration = 0.15f;
};

struct AnimationState {
  std::string name;  // unique within its layer
  std::string layer = "Base";
  ClipKind clip = ClipKind::None;
  float speed = 1.0f;  // multiplies the animator's speed
  ClipParameters parameters;
  // One-shot clips (Jump): the state to cross-fade to when the clip ends; empty goes back to the state that was
  // current before this one (the layer's entry state if there was none).
  std::string exitState;
};

struct ControllerDefinition {
  // Layer order, first to last. Layers that states name but this list does not are appended in the order
  // they first appear; a definition without the list gets its layers in that order alone.
  std::vector<std::string> layers;
  std::vector<AnimationState> states;
  std::vector<AnimationTransition> transitions;
  std::vector<AnimationParameter> parameters;
  // The first layer's starting state; every other layer (and an empty or unknown name) starts in its first state.
  std::string entryState;
};

// A controller shared by many animators, loaded from content/resources/ (or made in code with
// Assets::create<AnimatorController>). Its fields are read when the first animator uses it; edit them before.
class AnimatorController : public DataAsset, public ControllerDefinition {
 public:
  AnimatorController();
  ~AnimatorController() override;

  // The runtime form, built on first use (internal: the animator calls it).
  std::shared_ptr<detail::CompiledController> compiled();
  // The runtime form if it was built, without sharing it (no reference count touched): for a per-frame check.
  const detail::CompiledController* builtForm() const { return compiled_.get(); }

 private:
  std::shared_ptr<detail::CompiledController> compiled_;
};

}  // namespace engine::anim
