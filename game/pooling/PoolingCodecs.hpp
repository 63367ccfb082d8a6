#pragma once
// How the pools are written in scene files. Include in a .cpp that registers a type holding them.
//
//   "AllPools": {"keyData": ["Item"],
//                "valueData": [{"ObjectsInPool": {"keyData": [{"object": "Pools/PoolHolder/Coin Pool/Coin(Clone)"}],
//                                                 "valueData": [{"ItemObject": {"object": "..."}, "Free": true}]}}]}
//   "PoolItems": {"keyData": ["Item"], "valueData": [{"Prefab": {"template": "PoolCoin"}, "Quantity": 40}]}
#include "engine/scene/reflect.hpp"
#include "game/pooling/LevelSetter.hpp"
#include "game/pooling/PoolDict.hpp"
#include "game/vorlan/utilities/SerializedDictionaryCodec.hpp"

SERIALIZED_DICTIONARY_CODEC(ObjectsDict)
SERIALIZED_DICTIONARY_CODEC(PoolDict)
SERIALIZED_DICTIONARY_CODEC(PoolItemDefinitions)
SERIALIZED_DICTIONARY_CODEC(BlockReferences)
