/*
 * Turns a controller definition written with names into tables linked by index, and answers name
 * lookups on them. Compilation goes in order through layers, states, entry state, parameters, exit
 * states and transitions, since later steps look up indices that earlier ones stored. A content
 * problem costs a warning and either a fallback or a dropped item, and compilation carries on.
 * Indices are positions in vectors that only grow meanwhile, so an index once handed out keeps its
 * meaning.
 */
#include "compiled_controller.hpp"

#include "engine/log/log.hpp"

namespace engine::anim::detail {
namespace {

int indexOf(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::shared_ptr<CompiledController> CompiledController::compile(const ControllerDefinition& definition,
                                                                std::string label) {
  auto c = std::make_shared<CompiledController>();
  c->label_ = std::move(label);
  c->definition_ = definition;
  // Reads the label through c because the argument has already been moved from.
  auto warn = [&c](const std::string& text) { log::warning("Animator controller '" + c->label_ + "': " + text); };

  std::vector<std::string> layerNames;
  for (const std::string& name : definition.layers) {
    if (indexOf(layerNames, name) < 0) layerNames.push_back(name);
  }
  // Layers that only states mention go after the declared ones: with "Base" declared and states in
  // "Base" and "Arm", Base is layer 0 and Arm is layer 1.
  for (const AnimationState& s : definition.states) {
    if (indexOf(layerNames, s.layer) < 0) layerNames.push_back(s.layer);
  }
  // Same order as layerNames, so an index from either list fits both. The state loop needs this
  // filled, as findState and the entry state update read it.
  for (const std::string& name : layerNames) c->layers_.push_back(CompiledLayer{.name = name});

  std::vector<std::pair<std::size_t, std::string>> exits;
  for (const AnimationState& s : definition.states) {
    const int layer = indexOf(layerNames, s.layer);
    if (s.name.empty()) {
      warn("a state in layer '" + s.layer + "' has no name; it is left out");
      continue;
    }
    // The search is limited to one layer, so two layers may each have a state of the same name.
    if (c->findState(s.name, layer) >= 0) {
      warn("state '" + s.name + "' appears twice in layer '" + s.layer + "'; the first one is kept");
      continue;
    }
    c->states_.push_back(CompiledState{.name = s.name,
                                       .layer = layer,
                                       .clip = s.clip,
                                       .parameters = resolveParameters(s.clip, s.parameters),
                                       .speed = s.speed,
                                       .oneShot = isOneShot(s.clip)});
    c->bones_ |= clipBones(s.clip);
    // Remembers a position rather than a pointer, because a later push_back may move the states.
    if (!s.exitState.empty()) exits.emplace_back(c->states_.size() - 1, s.exitState);
    // The first state kept in a layer becomes its default entry; a layer that gets no state stays
    // at -1.
    if (c->layers_[static_cast<std::size_t>(layer)].entryState < 0) {
      c->layers_[static_cast<std::size_t>(layer)].entryState = static_cast<int>(c->states_.size()) - 1;
    }
  }

  // The definition's entry state concerns layer 0 only; other layers keep the default chosen
  // above.
  if (!definition.entryState.empty() && !c->layers_.empty()) {
    const int entry = c->findState(definition.entryState, 0);
    if (entry >= 0) {
      c->layers_[0].entryState = entry;
    } else {
      warn("entry state '" + definition.entryState + "' is not in layer '" + c->layers_[0].name +
           "'; the layer starts in its first state");
    }
  }

  for (const AnimationParameter& p : definition.parameters) {
    if (c->findParameter(p.name) >= 0) {
      warn("boolean '" + p.name + "' is declared twice; the first one is kept");
      continue;
    }
    c->parameters_.push_back(p);
  }

  // Exit states resolve after every state is known (a jump may leave for a state declared after it).
  for (const auto& [index, exitName] : exits) {
    CompiledState& state = c->states_[index];
    state.exitState = c->findState(exitName, state.layer);
    if (state.exitState < 0) {
      warn("exit state '" + exitName + "' of state '" + state.name + "' is not in its layer; it goes back to the " +
           "state before it instead");
    }
  }

  // One list per state, empty ones included, so transitionsFrom can be indexed with any state. It
  // must come after the last state is added.
  c->fromState_.resize(c->states_.size());
  for (const AnimationTransition& t : definition.transitions) {
    const std::string what = "transition '" + t.from + "' -> '" + t.to + "'";
    // The target is searched for in all layers, and its layer then decides where the source may
    // be, so a transition never crosses layers.
    const int to = c->findState(t.to, -1);
    if (to < 0) {
      warn(what + ": no state '" + t.to + "'; the transition is left out");
      continue;
    }
    const int layer = c->states_[static_cast<std::size_t>(to)].layer;
    int from = -1;
    if (t.from != "*") {
      from = c->findState(t.from, layer);
      if (from < 0) {
        warn(what + ": no state '" + t.from + "' in layer '" + c->layers_[static_cast<std::size_t>(layer)].name +
             "'; the transition is left out");
        continue;
      }
    }
    // A negative duration counts as 0, so -0.5 gives 0.
    CompiledTransition compiled{.to = to, .duration = t.duration < 0.0f ? 0.0f : t.duration};
    for (const TransitionCondition& condition : t.conditions) {
      int parameter = c->findParameter(condition.parameter);
      if (parameter < 0) {
        warn(what + ": boolean '" + condition.parameter + "' is not declared; it is declared now, false");
        // Adding the parameter keeps the condition usable, and later conditions with the same name
        // find it, so this warning comes once per name.
        c->parameters_.push_back(AnimationParameter{.name = condition.parameter, .value = false});
        parameter = static_cast<int>(c->parameters_.size()) - 1;
      }
      compiled.conditions.emplace_back(parameter, condition.value);
    }
    // Only "*" still has -1 here, since a named source that was not found has already been
    // skipped. Such a transition is stored on the layer instead of on a state.
    if (from < 0) {
      c->layers_[static_cast<std::size_t>(layer)].fromAny.push_back(std::move(compiled));
    } else {
      c->fromState_[static_cast<std::size_t>(from)].push_back(std::move(compiled));
    }
  }
  return c;
}

int CompiledController::findLayer(std::string_view name) const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Plain names are tried on all states before the dotted form. With layer -1 the state stored
// earliest wins, whichever layer it belongs to.
int CompiledController::findState(std::string_view name, int layer) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name && (layer < 0 || states_[i].layer == layer)) return static_cast<int>(i);
  }
  // "layer.state": layer names may hold dots themselves, so try every layer whose name is a prefix.
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const std::string& layerName = layers_[l].name;
    if (layer >= 0 && static_cast<int>(l) != layer) continue;
    // The length test comes first: it keeps the read of the dot in range and ensures a state name
    // of at least one character. For layer "Arm.Left", "Arm.Left.Wave" has 13 characters, more
    // than 9; the dot is at index 8 and "Wave" starts at 9.
    if (name.size() <= layerName.size() + 1 || name.compare(0, layerName.size(), layerName) != 0 ||
        name[layerName.size()] != '.') {
      continue;
    }
    const std::string_view stateName = name.substr(layerName.size() + 1);
    for (std::size_t i = 0; i < states_.size(); ++i) {
      if (states_[i].layer == static_cast<int>(l) && states_[i].name == stateName) return static_cast<int>(i);
    }
  }
  return -1;
}

int CompiledController::findParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine::anim::detail
