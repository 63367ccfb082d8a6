/*
 * Builds, fills and serves the pools declared in the header. Prebake and the first request for a
 * kind both go through PoolInstaller, which makes the kind's root and gives its Pool a factory.
 * That factory and the fallback made in SpawnObject both end in InstantiateObject, so each clone
 * made here starts inactive and SpawnObject is what activates it. AllPools decides whether a kind
 * counts as installed, while m_PoolItems only says how to build it.
 */
#include "game/pooling/PoolManager.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"
#include "game/pooling/PoolingCodecs.hpp"
#include "game/type_registration.hpp"

namespace {
constexpr const char* kPrefabError =
    "You should reference the Prefab from the Asset Menu and not from the Scene hierarchy!";
}  // namespace

void PoolManager::OnAwakeEvent() {
  if (TypeLoad != SceneType::DontDestroy) return;
  if (transform().parent()) transform().setParent(nullptr, true);
  world().keepAlive(sceneObject());
}

engine::Transform& PoolManager::EnsureHolder() {
  if (engine::Transform* holder = m_Holder.get()) return *holder;
  engine::SceneObject& holder = world().createObject("PoolHolder");
  holder.transform().setParent(&transform(), false);
  m_Holder = &holder.transform();
  return holder.transform();
}

// The order matters: AllPools is emptied first because PoolInstaller refuses a kind that is still
// listed, and m_Holder is reset so that EnsureHolder makes a new holder instead of returning the
// destroyed one.
void PoolManager::Prebake() {
  AllPools = PoolDict();
  if (engine::Transform* holder = m_Holder.get()) world().destroyNow(&holder->sceneObject());
  m_Holder.reset();
  EnsureHolder();
  for (const auto& [kind, definition] : m_PoolItems) PoolInstaller(definition.Prefab, definition.Quantity, kind);
}

bool PoolManager::PoolInstaller(const engine::Ref<engine::SceneObject>& prefab, int size, ePoolItem idGroup) {
  if (AllPools.contains(idGroup)) {
    engine::log::error("[PoolManager] The kind " + poolItemName(idGroup) +
                       " already has a pool; it is not installed again");
    return false;
  }
  engine::Transform& holder = EnsureHolder();
  // A missing template does not stop the installation: the root is named "(no template) Pool", the
  // kind is still recorded, and each attempt to clone logs an error.
  const std::string templateName = prefab ? prefab->name() : std::string("(no template)");
  engine::SceneObject& root = world().createObject(templateName + " Pool");
  root.transform().setParent(&holder, false);
  // The factory can run long after this call returns, so it captures Refs instead of raw pointers
  // and yields nullptr once the manager is gone.
  const engine::Ref<PoolManager> self(this);
  const engine::Ref<engine::Transform> rootTransform(&root.transform());
  Pool pool(
      [self, prefab, rootTransform]() -> engine::SceneObject* {
        if (!self) return nullptr;
        return self->InstantiateObject(prefab, rootTransform.get());
      },
      size);
  AllPools.insert_or_assign(idGroup, std::move(pool));
  return true;
}

engine::SceneObject* PoolManager::SpawnObject(ePoolItem idGroup) {
  const auto definition = m_PoolItems.find(idGroup);
  auto pool = AllPools.find(idGroup);
  if (pool == AllPools.end()) {
    if (definition == m_PoolItems.end()) {
      engine::log::error("[PoolManager] No pool definition for the kind " + poolItemName(idGroup));
      return nullptr;
    }
    // The authored Quantity plays no part here: a kind defined with 40 objects but requested
    // before Prebake starts with 1.
    PoolInstaller(definition->second.Prefab, 1, idGroup);
    return nullptr;
  }
  Pool::Factory fallback;
  if (definition != m_PoolItems.end()) {
    const engine::Ref<PoolManager> self(this);
    const engine::Ref<engine::SceneObject> prefab = definition->second.Prefab;
    fallback = [self, prefab]() -> engine::SceneObject* {
      if (!self) return nullptr;
      return self->InstantiateObject(prefab, &self->EnsureHolder());
    };
  }
  engine::SceneObject* object = pool->second.GetFromPool(fallback);
  if (!object) return nullptr;
  object->setActive(true);
  return object;
}

void PoolManager::BackToPool(engine::SceneObject* item, ePoolItem idGroup) {
  auto pool = AllPools.find(idGroup);
  if (pool == AllPools.end() || !item || !item->alive()) return;
  item->setActive(false);
  pool->second.BackToPool(item);
}

engine::SceneObject* PoolManager::InstantiateObject(const engine::Ref<engine::SceneObject>& prefab,
                                                    engine::Transform* root) {
  if (!prefab) {
    engine::log::error(kPrefabError);
    return nullptr;
  }
  engine::SceneObject& clone = world().instantiate(*prefab, root, true);
  clone.setActive(false);
  return &clone;
}

// These names are the keys used in scene files, so renaming one cuts off the data already saved
// under it.
void game::detail::registerPoolManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<PoolDefinition>(registry, "PoolDefinition", [](auto& t) {
    t.field("Prefab", &PoolDefinition::Prefab);
    t.field("Quantity", &PoolDefinition::Quantity);
  });
  engine::registerType<ItemPool>(registry, "ItemPool", [](auto& t) {
    t.field("ItemObject", &ItemPool::ItemObject);
    t.field("Free", &ItemPool::Free);
  });
  engine::registerType<Pool>(registry, "Pool", [](auto& t) { t.field("ObjectsInPool", &Pool::ObjectsInPool); });
  engine::registerType<PoolManager>(registry, "PoolManager", [](auto& t) { PoolManager::describeFields(t); });
}
