#pragma once
// AbstactPoolManager<T> (spelled so): pools by item kind without any scene object of its own; one set of pools
// per T (T is otherwise only the type of an ignored argument). The pools are static and outlive scene loads, the
// objects in them do not: destroyed objects are dropped when met, never handed out.
//
// - PoolInstaller(kind, objects): a pool of the given objects, all free, without a factory. A kind that already
//   has a pool is refused with an error.
// - GetFromPool(kind, item, factory): a kind without a pool gets one made with `factory`, starting with one
//   object. Then the pool's oldest free object is flagged in use and returned, or a new one from the pool's own
//   factory; `item` is ignored, and so is `factory` once the kind has a pool. It does not activate anything. A
//   pool without a factory whose objects are all in use returns nothing, with a warning.
// - BackToPool(kind, item): frees the item in the kind's pool; it is not deactivated.
// Main thread only.
#include <vector>

#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/pooling/PoolDict.hpp"

namespace ManagerPooling {  // NOLINT(readability-identifier-naming)

template <class T>
class AbstactPoolManager {
 public:
  static bool PoolInstaller(ePoolItem idGroup, const std::vector<engine::SceneObject*>& objectsForPool) {
    if (AllPools.contains(idGroup)) {
      engine::log::error("[AbstactPoolManager] The kind " + poolItemName(idGroup) +
                         " already has a pool; it is not installed again");
      return false;
    }
    AllPools.insert_or_assign(idGroup, ::Pool(objectsForPool));
    return true;
  }

  static engine::SceneObject* GetFromPool(ePoolItem idGroup, const T& /*itemForPool*/,
                                          const ::Pool::Factory& createObjectFunc) {
    auto pool = AllPools.find(idGroup);
    if (pool == AllPools.end()) pool = AllPools.insert_or_assign(idGroup, ::Pool(createObjectFunc, 1)).first;
    return pool->second.GetFromPool();
  }

  static void BackToPool(ePoolItem idGroup, engine::SceneObject* item) {
    auto pool = AllPools.find(idGroup);
    if (pool != AllPools.end()) pool->second.BackToPool(item);
  }

  static inline PoolDict AllPools;
};

}  // namespace ManagerPooling
