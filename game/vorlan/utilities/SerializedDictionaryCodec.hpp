#pragma once
// The field codec of concrete serialised dictionaries: scene files and data assets hold them as
// {"keyData": [...], "valueData": [...]}; both lists are optional and default to empty. Reading rebuilds the
// entries (OnAfterDeserialize); writing lists the current entries (OnBeforeSerialize); cloning copies the entries.
// Include in the .cpp that registers a type holding a dictionary, then declare SERIALIZED_DICTIONARY_CODEC(D)
// at global scope.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/reflect.hpp"
#include "game/vorlan/utilities/SerializedDictionary.hpp"

template <class D>
struct SerializedDictionaryCodec {
  using Keys = decltype(D::keyData);
  using Values = decltype(D::valueData);
  static constexpr const char* name = "dictionary ({\"keyData\": [...], \"valueData\": [...]})";

  static bool read(const nlohmann::json& j, D& v, engine::LoadContext& context, std::string& e) {
    if (!j.is_object()) return e = name, false;
    Keys keys;
    Values values;
    if (auto it = j.find("keyData"); it != j.end()) {
      std::string why;
      if (!engine::FieldCodec<Keys>::read(*it, keys, context, why)) return e = "keyData: " + why, false;
    }
    if (auto it = j.find("valueData"); it != j.end()) {
      std::string why;
      if (!engine::FieldCodec<Values>::read(*it, values, context, why)) return e = "valueData: " + why, false;
    }
    v.keyData = std::move(keys);
    v.valueData = std::move(values);
    v.OnAfterDeserialize();
    return true;
  }

  static nlohmann::json write(const D& v, engine::SaveContext* context) {
    D snapshot(v);
    snapshot.OnBeforeSerialize();
    return {{"keyData", engine::FieldCodec<Keys>::write(snapshot.keyData, context)},
            {"valueData", engine::FieldCodec<Values>::write(snapshot.valueData, context)}};
  }

  static void copy(const D& s, D& d, const engine::CloneMap& map) {
    D source(s);
    source.OnBeforeSerialize();
    engine::FieldCodec<Keys>::copy(source.keyData, d.keyData, map);
    engine::FieldCodec<Values>::copy(source.valueData, d.valueData, map);
    d.OnAfterDeserialize();
  }
};

#define SERIALIZED_DICTIONARY_CODEC(Type) \
  template <>                             \
  struct engine::FieldCodec<Type> : SerializedDictionaryCodec<Type> {};
