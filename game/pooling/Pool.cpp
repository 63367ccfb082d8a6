/*
 * Keeps an insertion-ordered dictionary of objects with free flags and hands out the first live
 * free one. Objects enter through the constructors or when GetFromPool has to grow the pool, and
 * all of them go through Add, which files them as free. GetFromPool clears that flag and
 * BackToPool sets it again. Both also maintain a scan hint, trusted only while the dictionary
 * still reports the layout version stored beside it.
 */
#include "game/pooling/Pool.hpp"

#include <algorithm>

#include "engine/log/log.hpp"

Pool::Pool(Factory inputObject, int size) : func(std::move(inputObject)) {
  for (int i = 0; i < size; ++i) CreateNewObject({});
}

Pool::Pool(const std::vector<engine::SceneObject*>& objectsPool) {
  for (engine::SceneObject* object : objectsPool) {
    if (object) Add(*object);
  }
}

void Pool::Add(engine::SceneObject& object) {
  ObjectsInPool.insert_or_assign(engine::Ref<engine::SceneObject>(&object),
                                 ItemPool{engine::Ref<engine::SceneObject>(&object), true});
}

engine::SceneObject* Pool::CreateNewObject(const Factory& i_func) {
  // The pool's own factory wins; the caller's fallback counts only when the pool has none.
  const Factory& factory = func ? func : i_func;
  if (!factory) return nullptr;
  engine::SceneObject* made = factory();
  if (!made) return nullptr;  // the factory reported why
  Add(*made);
  return made;
}

engine::SceneObject* Pool::GetFromPool(const Factory& i_func) {
  // A changed layout means slots may no longer match the remembered one, so the scan restarts at
  // 0.
  if (m_ScanLayout != ObjectsInPool.layoutVersion()) m_ScanFrom = 0;
  for (auto it = ObjectsInPool.iteratorAtSlot(m_ScanFrom); it != ObjectsInPool.end();) {
    engine::SceneObject* object = it->second.ItemObject.get();
    if (!object || !it->first.alive()) {
      it = ObjectsInPool.erase(it);  // destroyed elsewhere: never hand it out
      continue;
    }
    if (it->second.Free) {
      it->second.Free = false;
      // With slots 0 and 1 in use and 2 free, this hands out slot 2 and starts the next scan at 3.
      m_ScanFrom = it.slot() + 1;
      m_ScanLayout = ObjectsInPool.layoutVersion();
      return object;
    }
    ++it;
  }
  m_ScanFrom = ObjectsInPool.size();
  m_ScanLayout = ObjectsInPool.layoutVersion();
  if (!func && !i_func) {
    engine::log::warning("[Pool] Every object of the pool is in use and the pool has no factory to make another");
    return nullptr;
  }
  engine::SceneObject* made = CreateNewObject(i_func);
  if (!made) return nullptr;
  const engine::Ref<engine::SceneObject> key(made);
  // Add filed the new object as free; without this the next call could hand it out again.
  ObjectsInPool.at(key).Free = false;
  m_ScanFrom = *ObjectsInPool.slotOf(key) + 1;
  m_ScanLayout = ObjectsInPool.layoutVersion();
  return made;
}

void Pool::BackToPool(engine::SceneObject* item) {
  if (!item) return;
  const engine::Ref<engine::SceneObject> key(item);
  auto it = ObjectsInPool.find(key);
  if (it == ObjectsInPool.end()) return;
  it->second.Free = true;
  // Returning slot 0 while the hint is 3 lowers it to 0. A stale hint needs no update, because the
  // next GetFromPool resets it.
  if (m_ScanLayout == ObjectsInPool.layoutVersion()) m_ScanFrom = std::min(m_ScanFrom, it.slot());
}

bool Pool::Contains(const engine::SceneObject* item) const {
  if (!item) return false;
  return ObjectsInPool.contains(engine::Ref<engine::SceneObject>(const_cast<engine::SceneObject*>(item)));
}

std::size_t Pool::CountInUse() const {
  return static_cast<std::size_t>(
      std::count_if(ObjectsInPool.begin(), ObjectsInPool.end(), [](const auto& entry) { return !entry.second.Free; }));
}
