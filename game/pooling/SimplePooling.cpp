/*
 * Keeps one vector of clones in which the active flag is the only record of use, so there is no
 * separate free list to keep in step. Enabling and Spawn both drop destroyed entries first, which
 * lets the later code count and dereference the rest.
 */
#include "game/pooling/SimplePooling.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/world.hpp"
#include "game/type_registration.hpp"

namespace ManagerPooling {

// With 97 live clones left, 3 are added; with 100 or more, none.
void SimplePooling::onEnable() {
  DropDestroyed();
  const int missing = kFilledSize - static_cast<int>(Pool.size());
  if (missing > 0) PoolInstaller(missing);
}

void SimplePooling::PoolInstaller(int size) {
  for (int i = 0; i < size; ++i) {
    if (!InstantiateObject()) return;  // no template: reported once, not a hundred times
  }
}

engine::SceneObject* SimplePooling::InstantiateObject() {
  if (!prefab) {
    engine::log::error("[SimplePooling] '" + sceneObject().name() + "' has no template to clone");
    return nullptr;
  }
  engine::SceneObject& clone = world().instantiate(*prefab, &transform(), true);
  clone.setActive(false);
  Pool.emplace_back(&clone);
  return &clone;
}

// remove_if keeps the survivors in order, which Spawn relies on to pick the earliest-made clone.
void SimplePooling::DropDestroyed() {
  Pool.erase(std::remove_if(Pool.begin(), Pool.end(), [](const auto& clone) { return !clone; }), Pool.end());
}

engine::SceneObject* SimplePooling::Spawn() {
  DropDestroyed();
  for (const auto& clone : Pool) {
    if (!clone->activeSelf()) {
      clone->setActive(true);
      return clone.get();
    }
  }
  engine::SceneObject* made = InstantiateObject();
  if (made) made->setActive(true);
  return made;
}

// Membership is decided by object identity, so a clone of the same template made elsewhere is
// refused.
void SimplePooling::BackToPool(engine::SceneObject* obj) {
  if (!obj) return;
  const bool ours = std::any_of(Pool.begin(), Pool.end(), [obj](const auto& clone) { return clone.get() == obj; });
  if (!ours) {
    engine::log::warning("Element - " + obj->name() + " not contains in pool!");
    return;
  }
  obj->setActive(false);
}

}  // namespace ManagerPooling

void game::detail::registerSimplePoolingTypes(engine::TypeRegistry& registry) {
  engine::registerType<ManagerPooling::SimplePooling>(
      registry, "ManagerPooling.SimplePooling", [](auto& t) { ManagerPooling::SimplePooling::describeFields(t); });
}
