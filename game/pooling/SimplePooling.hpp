#pragma once
// SimplePooling: a pool of clones of one template, kept under this component's transform. A clone is free while
// it is inactive, whoever deactivated it.
//
// - When enabled, the pool is filled up to 100 clones (all inactive). Enabling it again does not add more; it
//   only tops the pool up if clones were destroyed.
// - Spawn() activates and returns the earliest-made inactive clone, or a new clone when all are active.
// - BackToPool(obj) deactivates a clone of this pool; anything else gets the warning
//   "Element - <name> not contains in pool!" and is left as it is.
// Clones destroyed by other code are dropped from Pool when met. Main thread only.
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"

namespace ManagerPooling {  // NOLINT(readability-identifier-naming)

class SimplePooling : public engine::Component {
 public:
  static constexpr int kFilledSize = 100;

  void onEnable() override;

  // Adds `size` inactive clones.
  void PoolInstaller(int size);
  engine::SceneObject* Spawn();
  void BackToPool(engine::SceneObject* obj);

  // Every clone, in creation order.
  std::vector<engine::Ref<engine::SceneObject>> Pool;

  void setPrefab(engine::Ref<engine::SceneObject> value) { prefab = std::move(value); }
  template <class Builder>
  static void describeFields(Builder& type) {
    type.field("prefab", &SimplePooling::prefab);
    type.field("Pool", &SimplePooling::Pool);
  }

 private:
  engine::SceneObject* InstantiateObject();
  void DropDestroyed();

  engine::Ref<engine::SceneObject> prefab;
};

}  // namespace ManagerPooling
