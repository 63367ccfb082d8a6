#pragma once
// DataAsset: authored data that is not part of a scene (tuning tables, configuration), found at run time by its
// type. Assets are loaded from the resource folder (content/resources/*.json) or referenced by scene files, and
// live until the process ends (or Assets::unloadAll in tests).
//
// JSON form: {"type": "<printed type name>", "name": "<asset name>", "fields": {...}}. Reading ignores members the
// type does not declare and keeps fields the JSON does not name.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/scene/type_info.hpp"
#include "engine/scene/type_of.hpp"

namespace engine {

class DataAsset : public Object {
 public:
  ~DataAsset() override = default;
};

class Assets {
 public:
  // Every loaded asset whose type is T or derives from it, in load order.
  template <class T>
  static std::vector<T*> findLoaded() {
    std::vector<T*> found;
    for (DataAsset* a : loaded()) {
      if (auto* t = dynamic_cast<T*>(a)) found.push_back(t);
    }
    return found;
  }
  // Loads every asset of the type from the resource folder (and its subfolders), keeping those already loaded.
  template <class T>
  static std::vector<T*> loadAllFromResources() {
    loadAllFromResources(typeOf<T>());
    return findLoaded<T>();
  }
  static void loadAllFromResources(const TypeInfo& type);
  // The asset with this name, loading content/resources/<name>.json (or any resource file declaring that name).
  static DataAsset* findByName(const std::string& name, std::string& error);
  // Makes an asset in memory (tests, code-built content).
  template <class T>
  static T& create(std::string name) {
    auto asset = std::make_unique<T>();
    ObjectAccess::setType(*asset, &typeOf<T>());
    asset->setName(std::move(name));
    T& result = *asset;
    adopt(std::move(asset));
    return result;
  }
  static void adopt(std::unique_ptr<DataAsset> asset);
  static std::vector<DataAsset*> loaded();
  // Destroys every asset (references to them read as absent).
  static void unloadAll();
};

// The JSON form of a data asset, compact, by field name.
std::string dataAssetToJson(const DataAsset& asset);
// Overwrites the fields the JSON names; returns false with an error on a type mismatch (fields already read stay).
bool dataAssetFromJson(DataAsset& asset, const std::string& json, std::string& error);

}  // namespace engine
