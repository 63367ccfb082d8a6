#pragma once
// The runtime form of a controller definition: states and parameters by index, transitions by source state,
// and the bookkeeping that keeps a content problem to one log line however many animators share the controller.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/controller.hpp"

namespace engine::anim::detail {

struct CompiledState {
  std::string name;
  int layer = 0;
  ClipKind clip = ClipKind::None;
  ClipParameters parameters;  // resolved: no defaults left
  float speed = 1.0f;
  bool oneShot = false;
  int exitState = -1;  // -1: back to the previous state
};

struct CompiledTransition {
  int to = -1;
  std::vector<std::pair<int, bool>> conditions;  // parameter index, required value
  float duration = 0.0f;
};

struct CompiledLayer {
  std::string name;
  int entryState = -1;  // -1: the layer has no states and is skipped
  std::vector<CompiledTransition> fromAny;
};

class CompiledController {
 public:
  // Validates and indexes the definition; problems are logged here, once, naming `label`.
  static std::shared_ptr<CompiledController> compile(const ControllerDefinition& definition, std::string label);

  const std::string& label() const { return label_; }
  const ControllerDefinition& definition() const { return definition_; }
  const std::vector<CompiledState>& states() const { return states_; }
  const std::vector<CompiledLayer>& layers() const { return layers_; }
  const std::vector<CompiledTransition>& transitionsFrom(int state) const { return fromState_[state]; }
  const std::vector<AnimationParameter>& parameters() const { return parameters_; }
  // Every bone some state's clip poses.
  BoneMask bones() const { return bones_; }

  // A state by plain name (the first layer that has it when layer is -1) or by "layer.state"; -1 if none.
  int findState(std::string_view name, int layer) const;
  int findParameter(std::string_view name) const;
  int findLayer(std::string_view name) const;

  // True the first time a key is seen: callers log only then.
  bool firstReport(const std::string& key) { return reported_.insert(key).second; }

 private:
  std::string label_;
  ControllerDefinition definition_;
  std::vector<CompiledState> states_;
  std::vector<CompiledLayer> layers_;
  std::vector<std::vector<CompiledTransition>> fromState_;
  std::vector<AnimationParameter> parameters_;
  BoneMask bones_ = 0;
  std::set<std::string> reported_;
};

}  // namespace engine::anim::detail
