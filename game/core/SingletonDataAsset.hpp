#pragma once
// SingletonDataAsset<T>: a data asset that exists once, found by its type. The first read that finds one keeps
// it for good: among the assets already in memory, or else among those of the resource folder, which it loads.
// More than one candidate: the first is kept and an error names the type. None: an error on every read, and
// nullptr, until one appears. The slot is weak: an unloaded asset reads as absent and is searched again.
#include <string>
#include <vector>

#include "engine/data/data_asset.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/type_of.hpp"

template <class T>
class SingletonDataAsset : public engine::DataAsset {
 public:
  static T* Instance() {
    if (T* kept = s_Instance.get()) return kept;
    std::vector<T*> candidates = engine::Assets::findLoaded<T>();
    if (candidates.empty()) candidates = engine::Assets::loadAllFromResources<T>();
    const std::string& typeName = engine::typeOf<T>().name;
    if (candidates.empty()) {
      engine::log::error("[SingletonDataAsset] Something is wrong. Can't find the object - " + typeName +
                         ". Make sure it's on the Resources folder.");
      return nullptr;
    }
    s_Instance = candidates.front();
    if (candidates.size() > 1) {
      engine::log::error("[SingletonDataAsset] You have more than 1 object of type - " + typeName +
                         ". Choosing first.");
    }
    return s_Instance.get();
  }

 protected:
  SingletonDataAsset() = default;

 private:
  static inline engine::Ref<T> s_Instance;
};
