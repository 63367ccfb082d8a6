#pragma once
// SerializedDictionary<TKey, TValue>: a hash dictionary that can live in the authored data of components and
// data assets. It enumerates its entries in insertion order (InsertionOrderedMap.hpp), so the lists read back in
// the order they were written and code that walks a table (the pools) sees its entries oldest first. The data
// keeps it as two parallel lists, keyData and valueData (entry i of one belongs with entry i of the other):
//
//   "delays": {"keyData": ["Playing", "GameOver"], "valueData": [0.5, 1.0]}
//
// - OnBeforeSerialize() rebuilds the lists from the entries, in the dictionary's enumeration order.
// - OnAfterDeserialize() rebuilds the entries from the lists, setting (not adding): a key listed twice keeps the
//   later value. Values beyond the last key are ignored; keys beyond the last value are dropped with a warning.
// Concrete tables derive from it and declare their field codec with SERIALIZED_DICTIONARY_CODEC(Type) in the
// .cpp that registers the component holding them (after including engine/scene/reflect.hpp).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "game/vorlan/utilities/InsertionOrderedMap.hpp"

template <class TKey, class TValue, class THash = std::hash<TKey>, class TEqual = std::equal_to<TKey>>
class SerializedDictionary : public InsertionOrderedMap<TKey, TValue, THash, TEqual> {
 public:
  using Map = InsertionOrderedMap<TKey, TValue, THash, TEqual>;
  using key_type = TKey;
  using mapped_type = TValue;

  virtual ~SerializedDictionary() = default;

  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : static_cast<const Map&>(*this)) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }

  void OnAfterDeserialize() {
    this->clear();
    if (keyData.size() > valueData.size()) {
      engine::log::warning("Serialised dictionary: " + std::to_string(keyData.size()) + " keys for " +
                           std::to_string(valueData.size()) + " values; the keys without a value are dropped");
    }
    const std::size_t count = keyData.size() < valueData.size() ? keyData.size() : valueData.size();
    for (std::size_t i = 0; i < count; ++i) this->insert_or_assign(keyData[i], valueData[i]);
  }

  // The serialised form; meaningful right after OnBeforeSerialize or before OnAfterDeserialize.
  std::vector<TKey> keyData;
  std::vector<TValue> valueData;

 protected:
  SerializedDictionary() = default;
  SerializedDictionary(const SerializedDictionary&) = default;
  SerializedDictionary& operator=(const SerializedDictionary&) = default;
};

// The field codec of a concrete dictionary type D (reads {"keyData": [...], "valueData": [...]}). Defined in
// SerializedDictionaryCodec.hpp, which needs the field reflection.
