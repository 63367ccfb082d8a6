#pragma once
// The pools by kind, and the definitions they are built from (both in insertion order).
#include "game/pooling/Pool.hpp"
#include "game/pooling/PoolDefinition.hpp"
#include "game/pooling/ePoolItem.hpp"
#include "game/vorlan/utilities/SerializedDictionary.hpp"

class PoolDict : public SerializedDictionary<ePoolItem, Pool> {};
class PoolItemDefinitions : public SerializedDictionary<ePoolItem, PoolDefinition> {};
