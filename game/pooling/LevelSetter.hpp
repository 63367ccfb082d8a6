#pragma once
// LevelSetter: the data asset of the runner template that maps each kind of level block to its template.
// Found by type (SingletonDataAsset); the game itself does not read it.
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/core/SingletonDataAsset.hpp"
#include "game/pooling/eBlocks.hpp"
#include "game/vorlan/utilities/SerializedDictionary.hpp"

class BlockReferences : public SerializedDictionary<eBlocks, engine::Ref<engine::SceneObject>> {};

class LevelSetter : public SingletonDataAsset<LevelSetter> {
 public:
  ::BlockReferences BlockReferences;  // NOLINT(readability-identifier-naming): the field is named after its type
};
