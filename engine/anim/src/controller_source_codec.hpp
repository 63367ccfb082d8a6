#pragma once
// How an animator's `controller` field reads and writes: an asset name ("HumanController"), an asset reference
// ({"asset": "HumanController"}, searched for in every resource folder), an inline controller table (an object with
// "states", ...), or null.
#include <nlohmann/json.hpp>

#include "engine/anim/animator.hpp"
#include "engine/data/data_asset.hpp"
#include "engine/scene/reflect.hpp"

namespace engine {

template <>
struct FieldCodec<anim::ControllerSource> {
  static constexpr const char* name = "animator controller (an asset name, {\"asset\": name} or a controller table)";

  static bool read(const nlohmann::json& j, anim::ControllerSource& v, LoadContext& context, std::string& e) {
    if (j.is_null()) {
      v = {};
      return true;
    }
    if (j.is_string() || (j.is_object() && j.contains("asset"))) {
      const nlohmann::json reference = j.is_string() ? nlohmann::json{{"asset", j}} : j;
      std::string why;
      Object* resolved = context.resolveReference(reference, why);
      if (!resolved) {
        // Controllers live in a subfolder (resources/animation/); the resolver only looks at the top level.
        Assets::loadAllFromResources(typeOf<anim::AnimatorController>());
        why.clear();
        resolved = context.resolveReference(reference, why);
      }
      auto* asset = dynamic_cast<anim::AnimatorController*>(resolved);
      if (!asset) {
        e = std::string(name) + (resolved ? " (the asset is not an AnimatorController)" : " (" + why + ")");
        return false;
      }
      v = anim::ControllerSource(*asset);
      return true;
    }
    if (!j.is_object()) return e = name, false;
    anim::ControllerDefinition definition;
    std::string why;
    if (!readFields(typeOf<anim::ControllerDefinition>(), j, &definition, context, why)) {
      return e = "controller table: " + why, false;
    }
    v = anim::ControllerSource(definition);
    return true;
  }

  static nlohmann::json write(const anim::ControllerSource& v, SaveContext* context) {
    if (const anim::AnimatorController* asset = v.asset()) return {{"asset", asset->name()}};
    if (const anim::ControllerDefinition* definition = v.inlineDefinition()) {
      return writeFields(typeOf<anim::ControllerDefinition>(), definition, context);
    }
    return nullptr;
  }

  static void copy(const anim::ControllerSource& s, anim::ControllerSource& d, const CloneMap&) { d = s; }
};

}  // namespace engine
