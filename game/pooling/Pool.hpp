#pragma once
// Pool: the objects of one pool, each with its free flag, and the factory that makes more.
//
// - GetFromPool hands out the oldest free object (insertion order) and flags it in use; when none is free it makes
//   one with the pool's factory (or the fallback given, when the pool has none), adds it and hands it out. So a
//   pool grows by one object whenever every object is in use, and never shrinks.
// - A pooled object destroyed by other code is dropped from the pool when met, never handed out.
// - A pool without any factory whose objects are all in use hands out nothing (with a warning); an object is never
//   handed out twice.
// - BackToPool flags an object of this pool free; anything else is ignored. It does not deactivate (the callers
//   do, where their rules say so).
// The factory is not part of the saved form: a pool read from a scene file has none. Change the free flags
// through GetFromPool and BackToPool: the pool remembers where the first free object may be, so that a hand-out
// does not walk the objects in use every time.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/pooling/ItemPool.hpp"
#include "game/vorlan/utilities/SerializedDictionary.hpp"

// Every object of a pool with its free flag, in the order the objects were added.
class ObjectsDict : public SerializedDictionary<engine::Ref<engine::SceneObject>, ItemPool, engine::RefIdentityHash,
                                                engine::RefIdentityEqual> {};

class Pool {
 public:
  // Makes a new, inactive object for the pool; nullptr when it cannot.
  using Factory = std::function<engine::SceneObject*()>;

  Pool() = default;
  // A pool that makes its objects with `inputObject`, starting with `size` of them, all free.
  Pool(Factory inputObject, int size);
  // A pool of the given objects, all free, without a factory.
  explicit Pool(const std::vector<engine::SceneObject*>& objectsPool);

  // The oldest free object, now in use; or a new one (see above); nullptr when none can be had.
  engine::SceneObject* GetFromPool(const Factory& i_func = {});
  // Flags the item free if it belongs to this pool.
  void BackToPool(engine::SceneObject* item);
  bool Contains(const engine::SceneObject* item) const;
  // Objects in use and free ones (destroyed objects not yet dropped are counted as they are flagged).
  std::size_t CountInUse() const;

  ObjectsDict ObjectsInPool;
  Factory func;

 private:
  engine::SceneObject* CreateNewObject(const Factory& i_func);
  void Add(engine::SceneObject& object);

  // Every entry before this slot was in use when last seen; valid while the dictionary keeps its layout.
  std::size_t m_ScanFrom = 0;
  std::size_t m_ScanLayout = 0;
};
