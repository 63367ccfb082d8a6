#pragma once
// A headless world (the game spine's fixture) with a coin template and a pool manager whose kind Item clones it.
#include <string>
#include <vector>

#include "../core/spine_fixture.hpp"
#include "engine/data/content.hpp"
#include "game/pooling/PoolManager.hpp"

namespace pooltest {

// A second kind, for the cases that need two pools (the enumeration names only one).
inline constexpr ePoolItem kOtherKind = static_cast<ePoolItem>(1);

class PoolTest : public spinetest::SpineTest {
 protected:
  PoolTest() {
    std::string error;
    coin = engine::loadTemplateText(world, "Coin", R"({"object": {"name": "Coin", "children": [{"name": "Face"}]}})",
                                    error);
    gem = engine::loadTemplateText(world, "Gem", R"({"object": {"name": "Gem"}})", error);
    EXPECT_NE(coin, nullptr) << error;
  }

  PoolManager& makeManager(int coins = 3) {
    engine::SceneObject& object = inactiveObject("Pools");
    PoolManager& made = object.addComponent<PoolManager>();
    made.PoolItems()[ePoolItem::Item] = PoolDefinition{coin, coins};
    object.setActive(true);
    return made;
  }

  static std::vector<engine::SceneObject*> objectsOf(const Pool& pool) {
    std::vector<engine::SceneObject*> objects;
    for (const auto& [object, item] : pool.ObjectsInPool) objects.push_back(object.get());
    return objects;
  }

  engine::SceneObject* coin = nullptr;
  engine::SceneObject* gem = nullptr;
};

}  // namespace pooltest
