#pragma once
// PoolManager: one pool of pre-made scene objects per item kind, so objects are handed out and taken back
// instead of being cloned and destroyed during play.
//
//   GameObject coin = PoolManager::Instance()->SpawnObject(ePoolItem::Item);   // active, or nullptr
//   PoolManager::Instance()->BackToPool(coin, ePoolItem::Item);                // inactive, free again
//
// - PoolItems (authored) defines each kind: a template and how many objects its pool starts with.
// - Prebake() throws away every pool and builds them all again under one holder object, "PoolHolder", a child of
//   the manager: one root object per kind, "<template name> Pool", with the pool's objects under it, inactive.
//   AllPools and the holder are authored fields too, so pools prebaked into a scene file are there at load.
// - SpawnObject(kind) hands out the kind's oldest free object, activated. A kind without a pool yet gets one
//   with a single object and the request returns nothing: the object arrives with the next request. A kind
//   without a definition is an error in the log and returns nothing.
// - BackToPool(item, kind) deactivates the item and frees it in the kind's pool; an item of another pool is
//   deactivated but frees nothing; a kind without a pool leaves the item as it is.
// - A pool grows by one object when all are in use: pools read from a scene file have no factory of their own,
//   so the manager's fallback clones the kind's template under the holder. Pooled objects destroyed by other code
//   are dropped from their pool, never handed out.
// - TypeLoad DontDestroy keeps the manager (and its pools) across scene loads. The runtime keeps only root
//   objects, so a manager authored under a parent first moves to the scene root, keeping its world placement.
// - The holder and the kind roots are made at the world origin and put under their parent without keeping their
//   world placement, so each sits exactly on its parent; clones keep theirs (a template's authored placement
//   survives into its clones).
// A Singleton; main thread only.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/Singleton.hpp"
#include "game/pooling/PoolDict.hpp"

class PoolManager : public Singleton<PoolManager> {
 public:
  enum class SceneType : std::int32_t { OnceLoad = 0, DontDestroy = 1 };

  void Prebake();
  // Builds the pool of `idGroup` with `size` clones of `prefab`. A kind that already has a pool is refused with
  // an error (false).
  bool PoolInstaller(const engine::Ref<engine::SceneObject>& prefab, int size, ePoolItem idGroup);
  engine::SceneObject* SpawnObject(ePoolItem idGroup);
  void BackToPool(engine::SceneObject* item, ePoolItem idGroup);

  // The authored definitions (code-built scenes and tests fill them here).
  PoolItemDefinitions& PoolItems() { return m_PoolItems; }
  // The holder of every pool's objects; absent before the first pool is built.
  engine::Transform* Holder() const { return m_Holder.get(); }

  PoolDict AllPools;
  SceneType TypeLoad = SceneType::OnceLoad;

  template <class Builder>
  static void describeFields(Builder& type) {
    describeSingletonFields(type);
    type.field("PoolItems", &PoolManager::m_PoolItems);
    type.field("AllPools", &PoolManager::AllPools);
    type.field("m_Holder", &PoolManager::m_Holder);
    type.field("TypeLoad", &PoolManager::TypeLoad);
  }

 protected:
  void OnAwakeEvent() override;

 private:
  // A clone of the template under `root`, keeping its world placement, inactive; nullptr (with an error) when
  // there is no template to clone.
  engine::SceneObject* InstantiateObject(const engine::Ref<engine::SceneObject>& prefab, engine::Transform* root);
  engine::Transform& EnsureHolder();

  PoolItemDefinitions m_PoolItems;
  engine::Ref<engine::Transform> m_Holder;
};

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

template <>
struct engine::EnumNames<PoolManager::SceneType> {
  static constexpr std::array<std::pair<PoolManager::SceneType, const char*>, 2> names{{
      {PoolManager::SceneType::OnceLoad, "OnceLoad"},
      {PoolManager::SceneType::DontDestroy, "DontDestroy"},
  }};
};
